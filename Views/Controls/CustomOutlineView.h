#pragma once

#include "Platform/UI/Widgets/OutlineView.h"

#include <functional>

// The program's outline: no disclosure triangles (rows open and close by
// keys and by buttons in their cells), no visible mark on the row under a
// context menu, and Left and Right collapse and expand the selected item.
class CustomOutlineView : public Platform::OutlineView {
    Q_OBJECT
public:
    explicit CustomOutlineView(QWidget* parent = nullptr);

    QRectF frameOfOutlineCellAtRow(qsizetype row) const override;

    // An expand button inside a row toggles the row's item.
    void expandButtonPressed(QWidget* sender);
    // Tells the item its new state first (through the recorder), then
    // expands or collapses it, animated.
    void setItem(const Platform::OutlineItem& item, bool expanded);
    // Items that remember their own expansion are told it here.
    using ExpansionRecorder = std::function<void(const Platform::OutlineItem& item, bool expanded)>;
    void setExpansionRecorder(ExpansionRecorder recorder) { m_recorder = std::move(recorder); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool highlightsContextMenuRow() const override { return false; }

private:
    ExpansionRecorder m_recorder;
};
