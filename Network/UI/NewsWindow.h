#pragma once

#include <QWidget>

class PageBrowser;

// The news window: borderless, with corners rounded by 5 points, floating
// above the normal windows; the page fills it. It may become the key and
// the main window.
class NewsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 5;

    NewsWindow();

    PageBrowser* browser() const { return m_browser; }

signals:
    // However the window was closed.
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PageBrowser* m_browser;
};
