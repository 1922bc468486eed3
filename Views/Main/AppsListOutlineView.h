#pragma once

#include "Platform/UI/Widgets/OutlineView.h"

// The outline of the applications list. It takes away the indentation of
// its first `startIndentationLevel` levels, so that with sections the items
// under them line up with the section rows and the members of a group are
// indented by one step only.
class AppsListOutlineView : public Platform::OutlineView {
    Q_OBJECT
public:
    explicit AppsListOutlineView(QWidget* parent = nullptr);

    qsizetype startIndentationLevel() const { return m_startIndentationLevel; }
    void setStartIndentationLevel(qsizetype level) { m_startIndentationLevel = level; }

    QRectF frameOfOutlineCellAtRow(qsizetype row) const override;
    QRectF frameOfCellAtColumn(int column, qsizetype row) const override;

private:
    bool isIndentationRemoved(qsizetype row) const;

    qsizetype m_startIndentationLevel = 0;
};
