#pragma once

#include <QPointer>
#include <QWidget>

class ViewWithClickHandler;

class ViewWithClickHandlerProtocol {
public:
    virtual ~ViewWithClickHandlerProtocol() = default;
    virtual void viewClicked(ViewWithClickHandler* view) = 0;
};

// A view that tells its delegate of a click and lets the click go no further.
class ViewWithClickHandler : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Held weakly: the delegate clears itself when it goes.
    void setDelegate(ViewWithClickHandlerProtocol* delegate) { m_delegate = delegate; }
    ViewWithClickHandlerProtocol* delegate() const { return m_delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ViewWithClickHandlerProtocol* m_delegate = nullptr;
};
