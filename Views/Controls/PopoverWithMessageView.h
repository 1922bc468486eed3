#pragma once

#include <QPointer>
#include <QWidget>

namespace Platform {
class Popover;
}

// The content of a message popover: takes the keyboard focus, closes its
// popover on Escape (the Mac's key code 53) and swallows every other key
// without a beep.
class PopoverWithMessageView : public QWidget {
    Q_OBJECT
public:
    explicit PopoverWithMessageView(QWidget* parent = nullptr);

    Platform::Popover* popover() const;
    void setPopover(Platform::Popover* popover);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<Platform::Popover> m_popover;
};
