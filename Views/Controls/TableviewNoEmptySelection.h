#pragma once

#include "Platform/UI/Widgets/TableView.h"

// A table whose selection a click on the empty area below the rows neither
// clears nor changes.
class TableviewNoEmptySelection : public Platform::TableView {
    Q_OBJECT
public:
    using Platform::TableView::TableView;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
