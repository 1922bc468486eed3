#pragma once

#include "Network/UI/NewsWindow.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QUrl>

class QPropertyAnimation;

// Shows the news page in its floating window, sized to the page: on request
// (the tool bar's news button) and by itself after a new page asked for it.
// Opening it marks the news as read. A link to a file of the page's own
// folder loads in the window, "app://close" closes it, and only http, https
// and mailto addresses open outside; anything else is ignored. Main thread
// only.
class NewsDialogWC : public QObject {
    Q_OBJECT
public:
    enum class Navigation { LoadInWindow, Close, OpenOutside, Ignore };

    static inline const QString kFallbackHtml
        = QStringLiteral("<center><br><br>Oops. Something broken...<br><h1>\u25D5\uFE35\u25D5");
    static constexpr double kFadeInSeconds = 0.3;

    static NewsDialogWC* sharedController();
    // For tests that run many cases in one process: the window goes, and
    // the next use makes it anew, as the first one of a run does.
    static void forgetSharedForTesting();
    static QString NewsHtmlChangedNotificationName();

    // Shows the window with its anchor at the point (global coordinates).
    // The anchor is a fraction of the window's size measured as the Mac
    // does, from the bottom-left corner: (1, 1) the top-right corner, (0.5,
    // 0.5) the centre. Ignored while the window is shown.
    void showAtPosition(const QPointF& point, const QPointF& anchor);
    // Shows the window at the main window's top right, or postpones that
    // until the home folder is accessible.
    void showAutomatically();
    void notifyThatAccessToHomeFolderChanged();

    void reloadContent();
    void recalculateWindowFrame();
    Navigation decidePolicyForNavigation(const QUrl& url);

    bool isVisible() const { return m_visible; }
    bool isLoaded() const { return m_isLoaded; }
    // None before the first display.
    NewsWindow* window() const { return m_window; }

private:
    NewsDialogWC();
    ~NewsDialogWC() override;

    void loadWindow();
    void showWindowAutomatically();
    void webViewDidFinishLoad();
    void registerFixForScroller();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<NewsWindow> m_window;
    QPointer<QWidget> m_contentView;
    QPointer<QPropertyAnimation> m_fade;
    QPointF m_position;
    QPointF m_anchor;
    bool m_visible = false;
    bool m_isLoaded = false;
    int m_loadGeneration = 0;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
