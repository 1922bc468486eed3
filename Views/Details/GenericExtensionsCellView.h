#pragma once

#include "Views/Controls/TableCellViewWithTracking.h"

// The base cell of the extension lists: it keeps the light background
// style on a selected row, so that its texts keep their colours.
class GenericExtensionsCellView : public TableCellViewWithTracking {
    Q_OBJECT
public:
    explicit GenericExtensionsCellView(QWidget* parent = nullptr);

    void setBackgroundStyle(Platform::TableRowView::BackgroundStyle style) override;
};
