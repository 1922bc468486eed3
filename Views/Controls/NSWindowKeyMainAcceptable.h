#pragma once

#include <QWidget>

// A window (usually borderless) that may still become the key and the main
// window, so that it takes the keyboard and its controls work.
class NSWindowKeyMainAcceptable : public QWidget {
    Q_OBJECT
public:
    explicit NSWindowKeyMainAcceptable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    virtual bool canBecomeKeyWindow() const { return true; }
    virtual bool canBecomeMainWindow() const { return true; }
};
