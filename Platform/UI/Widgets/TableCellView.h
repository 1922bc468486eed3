#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

#include <QWidget>

namespace Platform {

// The base of cell views that want to know about reuse and about the
// background they stand on (light, or a dark selected row).
class TableCellView : public QWidget {
    Q_OBJECT
public:
    explicit TableCellView(QWidget* parent = nullptr);

    virtual void prepareForReuse() { }
    TableRowView::BackgroundStyle backgroundStyle() const { return m_backgroundStyle; }
    virtual void setBackgroundStyle(TableRowView::BackgroundStyle style);

private:
    TableRowView::BackgroundStyle m_backgroundStyle = TableRowView::BackgroundStyle::Normal;
};

} // namespace Platform
