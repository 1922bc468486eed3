#pragma once

#include "Views/Details/GIFAnimation.h"

#include <QWidget>

#include <memory>

class AnimatedPictureView;
class QLabel;
class ScanningDirectoryNameListener;
class SpinningProgressIndicator;

// The right-hand pane while a scan runs: an animated picture, a spinner and
// a line telling what is being scanned (the folder the applications search
// is in, then that the search for service files began). The separator
// calls it from its background queues; every change of the line is moved
// to the main queue.
class DependenciesScanningStateViewController : public QWidget {
    Q_OBJECT

public:
    explicit DependenciesScanningStateViewController(QWidget* parent = nullptr);
    ~DependenciesScanningStateViewController() override;

    void onScanningDirectoryChangedWithDirectoryName(const QString& name);
    void onStartSearchingForDependencies();
    // On the main queue: the Trash folder reads "Scanning applications…",
    // any other text is shown as it is.
    void setCurrentScanningDirectory(const QString& text);
    void reloadAnimation();

    static GIFAnimation createGIFAnimation(const QByteArray& data);
    static GIFAnimation createGIFAnimation(const QByteArray& data, bool showOnlyFirstFrame);
    // The "gif" resource of the main bundle with that name; empty when none.
    static QByteArray gifResource(const QString& name);

    QLabel* textLabel() const { return m_textLabel; }
    AnimatedPictureView* gifView() const { return m_gifView; }
    SpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    // The listener registered with the separator.
    std::shared_ptr<ScanningDirectoryNameListener> listener() const { return m_listener; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<int> m_backingObserver = std::make_shared<int>(0);
    void showText(const QString& text);
    void layoutViews();

    AnimatedPictureView* m_gifView;
    QLabel* m_textLabel;
    SpinningProgressIndicator* m_progressIndicator;
    int m_animationRequest = 0;
    int m_gifViewHeight = 300;
    int m_gifViewYPos = -30;
    std::shared_ptr<ScanningDirectoryNameListener> m_listener;
};
