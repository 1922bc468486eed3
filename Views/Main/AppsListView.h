#pragma once

#include <QWidget>

// The root view of the applications list: white, with a line under the
// search bar while `shouldRenderDashInTop` is set. The space bar that
// reaches it becomes the key-pressed notification; every other key goes on
// to the window, which posts it.
class AppsListView : public QWidget {
    Q_OBJECT
public:
    // The line's lower edge lies this far below the top.
    static constexpr int DashBottom = 88;

    explicit AppsListView(QWidget* parent = nullptr);

    bool shouldRenderDashInTop() const { return m_shouldRenderDashInTop; }
    void setShouldRenderDashInTop(bool render);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_shouldRenderDashInTop = false;
};
