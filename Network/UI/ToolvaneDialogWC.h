#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class PageBrowser;
class QPushButton;

// The window of the maker's page about its other tools, sized to the page:
// opened by a command, and by itself at the start of a scan at most once
// every 14 days for a page version not yet shown (never at the very first
// scan). A link to a file of the page's own folder loads in the window;
// only http, https and mailto addresses open outside. Main thread only.
class ToolvaneDialogWC : public QWidget {
    Q_OBJECT
public:
    static QString ToolvaneHtmlChangedNotificationName();

    // Opens the window at the main loop's next turn, once no modal dialog
    // runs.
    static void pleaseShowWindow();
    static void pleaseShowWindowSafe();
    // The automatic display at the start of a scan.
    static void pleaseShowWindowIfNeedAutomatically();
    static void closeToolvaneWC();
    // The shared window; none before its first display.
    static ToolvaneDialogWC* shared();
    // For tests that run many cases in one process: the window goes, and
    // the next use makes it anew, as the first one of a run does.
    static void forgetSharedForTesting();

    void reloadContent();
    void onHtmlChanged() { reloadContent(); }
    void cancelOperation() { closeToolvaneWC(); }
    void hiddenCloseButtonPressed() { closeToolvaneWC(); }
    // Whether the address loads in the window; opens it outside when it may.
    bool decidePolicyForNavigation(const QUrl& url);

    PageBrowser* browser() const { return m_pBrowser; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ToolvaneDialogWC();
    ~ToolvaneDialogWC() override;

    PageBrowser* m_pBrowser;
    QPushButton* m_hiddenCloseButton;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
