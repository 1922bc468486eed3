#pragma once

#include <QWidget>

#include <functional>

namespace Helper {

// The helper's panel window: borderless, above other windows, filled with
// the panel's light gray, able to take the focus; it tells when it lost
// it.
class RichNotificationWindow : public QWidget {
    Q_OBJECT
public:
    explicit RichNotificationWindow(QWidget* parent = nullptr);

    void setOnResignKey(std::function<void()> onResignKey) { m_onResignKey = std::move(onResignKey); }
    void windowDidResignKey();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::function<void()> m_onResignKey;
};

} // namespace Helper
