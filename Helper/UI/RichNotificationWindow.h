#pragma once

#include <QWidget>

#include <functional>

namespace Helper {

class RichNotificationView;

// The helper's panel window: borderless, above other windows, a thin frame
// around its content view, able to take the focus; it tells when it lost
// it.
class RichNotificationWindow : public QWidget {
    Q_OBJECT
public:
    explicit RichNotificationWindow(QWidget* parent = nullptr);

    // Where the panel's texts and buttons go: the window inside its frame.
    RichNotificationView* contentView() const { return m_contentView; }

    void setOnResignKey(std::function<void()> onResignKey) { m_onResignKey = std::move(onResignKey); }
    void windowDidResignKey();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    RichNotificationView* m_contentView;
    std::function<void()> m_onResignKey;
};

} // namespace Helper
