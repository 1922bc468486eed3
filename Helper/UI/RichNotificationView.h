#pragma once

#include <QWidget>

namespace Helper {

// The content view of the helper's panel: it fills what it draws with the
// panel's light gray (234, 235, 240); the panel's texts and buttons lie on
// it.
class RichNotificationView : public QWidget {
    Q_OBJECT
public:
    explicit RichNotificationView(QWidget* parent = nullptr);

    static QColor backgroundColor();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Helper
