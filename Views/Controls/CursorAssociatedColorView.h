#pragma once

#include "Views/Controls/ColoredView.h"

#include <QCursor>

#include <optional>

// A coloured view with a cursor of its own: while its cursor tracking is on
// (from creation), the pointer shows the view's cursor over it. Without a
// cursor the current one stays.
class CursorAssociatedColorView : public ColoredView {
    Q_OBJECT
public:
    explicit CursorAssociatedColorView(QWidget* parent = nullptr);

    // Subclasses supply their cursor here.
    virtual std::optional<QCursor> cursor() const { return m_cursor; }
    void setCursor(const std::optional<QCursor>& cursor) { m_cursor = cursor; }

    bool cursorTrackingEnabled() const { return m_cursorTracking; }
    void setCursorTrackingEnabled(bool enabled);
    void cursorUpdate();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<QCursor> m_cursor;
    bool m_cursorTracking = false;
    bool m_showsCursor = false;
};
