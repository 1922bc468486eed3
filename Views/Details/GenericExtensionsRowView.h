#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

// The base row of the extension lists: the list's cell colour, the pane's
// light-blue selection, and a line under the row that is blue next to a
// selected row and darker under the last row of a section.
class GenericExtensionsRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    explicit GenericExtensionsRowView(QWidget* parent = nullptr);

    // The next row is a section title.
    bool isLastInSection() const { return m_isLastInSection; }
    void setIsLastInSection(bool last);

    // The colour of the line under the row as it stands now.
    QColor separatorLineColor() const;

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSelectionInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;

private:
    bool m_isLastInSection = false;
};
