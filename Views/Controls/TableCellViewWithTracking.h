#pragma once

#include "Platform/UI/Widgets/TableCellView.h"

class QEvent;

// The base of the list cells that follow the pointer. Subclasses handle
// mouseEntered and mouseExited, whose event may be none: after every
// rebuild of the tracking (a reuse of the cell, a new place) the cell is
// told at once whether the pointer is over it, and leaving its window
// counts as an exit.
class TableCellViewWithTracking : public Platform::TableCellView {
    Q_OBJECT
public:
    explicit TableCellViewWithTracking(QWidget* parent = nullptr);

    virtual void mouseEntered(QEvent* event);
    virtual void mouseExited(QEvent* event);

    void createTrackingArea();
    void updateTrackingAreas();
    void prepareForReuse() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
};
