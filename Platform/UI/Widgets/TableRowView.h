#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

namespace Platform {

class OutlineView;

// The view of one row of an outline or table: it paints the row's
// background, its selection and the separator below it, and holds the
// row's cell views. Screens derive from it to paint rows their way; the
// outline keeps the state flags up to date (the next row's selection among
// them, so that a row can draw its separator for the selected row below).
class TableRowView : public QWidget {
    Q_OBJECT
public:
    // How the contents of a row should draw, as the Mac's background
    // styles tell cells: normal (light) or emphasized (dark).
    enum class BackgroundStyle { Normal = 0, Emphasized = 1 };

    explicit TableRowView(QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isNextRowSelected() const { return m_nextRowSelected; }
    virtual void setNextRowSelected(bool selected);
    bool isPreviousRowSelected() const { return m_previousRowSelected; }
    virtual void setPreviousRowSelected(bool selected);
    bool isGroupRowStyle() const { return m_groupRowStyle; }
    void setGroupRowStyle(bool group);
    // A group row floating over the rows below it.
    bool isFloating() const { return m_floating; }
    void setFloating(bool floating);
    bool isTargetForContextMenu() const { return m_contextMenuTarget; }
    void setTargetForContextMenu(bool target);
    // The outline's own emphasis: its window is key and it has the focus.
    bool isEmphasized() const { return m_emphasized; }
    void setEmphasized(bool emphasized);
    virtual BackgroundStyle interiorBackgroundStyle() const;

    // The disclosure triangle, when the row shows one (row coordinates).
    void setDisclosure(const QRectF& rect, bool expanded);
    const QRectF& disclosureRect() const { return m_disclosureRect; }
    bool isDisclosureExpanded() const { return m_disclosureExpanded; }

    // The outline's grid and colours, given when the row is placed.
    void setSeparatorColor(const QColor& color) { m_separatorColor = color; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }

    // Called when the row is taken from the pool for another row.
    virtual void prepareForReuse();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The three layers of a row, drawn in this order; the rectangle is the
    // row's.
    virtual void drawBackgroundInRect(QPainter& painter, const QRectF& rect);
    virtual void drawSelectionInRect(QPainter& painter, const QRectF& rect);
    virtual void drawSeparatorInRect(QPainter& painter, const QRectF& rect);
    virtual void drawDisclosure(QPainter& painter);
    virtual void drawContextMenuHighlight(QPainter& painter, const QRectF& rect);

private:
    bool m_selected = false;
    bool m_nextRowSelected = false;
    bool m_previousRowSelected = false;
    bool m_groupRowStyle = false;
    bool m_floating = false;
    bool m_contextMenuTarget = false;
    bool m_emphasized = true;
    QRectF m_disclosureRect;
    bool m_disclosureExpanded = false;
    QColor m_separatorColor;
    QColor m_backgroundColor;
};

} // namespace Platform
