#pragma once

#include <QAbstractButton>

namespace Platform {

// The on/off slider of the Mac: a rounded track, blue while on, with a
// white knob at its end. A click flips it and then calls the action, as
// the Mac's switch does; setChecked changes it without calling anything.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int Width = 32;
    static constexpr int Height = 16;

    explicit Switch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return { Width, Height }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Platform
