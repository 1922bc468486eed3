#pragma once

#include "Platform/UI/OutlineItem.h"
#include "Platform/UI/Widgets/OutlineViewDelegate.h"
#include "Platform/UI/Widgets/ReusableViewPool.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class OutlineExpansionAnimation;
class TableRowView;

// A column of an outline or table.
struct TableColumn {
    QString identifier;
    // Points; the last column takes whatever width is left.
    double width = 100;
};

// The one view-based outline (and, with flat data, table) of the program.
// Its data source gives the tree, its delegate a row view and cell views
// per row; views are reused by identifier, and only the rows on screen
// (and a row or two beyond) have views at all, so a list of many thousand
// rows reloads and scrolls without delay; a hidden outline makes its views
// once it is shown (or asked for a row's views). It knows group rows (spanning
// every column, optionally floating at the top), remembers which items are
// expanded across reloads (by identity, without keeping them alive), asks
// before it expands or collapses, keeps its row views' selection flags up
// to date, and offers the clicked row, a context menu rebuilt before it
// opens (through QMenu::aboutToShow), a click and a double-click action and
// the keyboard: Up and Down move the selection, Left and Right collapse and
// expand; every other key goes on to the parent.
class OutlineView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Rows kept beyond each edge of what is visible.
    static constexpr int RowMargin = 2;

    explicit OutlineView(QWidget* parent = nullptr);
    ~OutlineView() override;

    void setDataSource(OutlineViewDataSource* dataSource) { m_dataSource = dataSource; }
    OutlineViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(OutlineViewDelegate* delegate) { m_delegate = delegate; }
    OutlineViewDelegate* delegate() const { return m_delegate; }

    // Columns: one column named "main" unless set.
    void setColumns(const QList<TableColumn>& columns);
    const QList<TableColumn>& columns() const { return m_columns; }
    // The column that shows the tree's indentation (0 unless set).
    void setOutlineColumn(int column) { m_outlineColumn = column; }

    void setRowHeight(double height) { m_rowHeight = height; }
    double rowHeight() const { return m_rowHeight; }
    void setIndentationPerLevel(double indentation) { m_indentationPerLevel = indentation; }
    double indentationPerLevel() const { return m_indentationPerLevel; }
    // The width of the disclosure triangle's place (0: no triangles).
    void setOutlineCellWidth(double width) { m_outlineCellWidth = width; }
    double outlineCellWidth() const { return m_outlineCellWidth; }
    void setFloatsGroupRows(bool floats);
    bool floatsGroupRows() const { return m_floatsGroupRows; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmptySelection = allows; }
    // The horizontal grid line under every row; an invalid colour: none.
    void setGridColor(const QColor& color);
    void setBackgroundColor(const QColor& color);

    // Cells and row views by identifier: a registered factory makes a new
    // one when the pool has none.
    using ViewFactory = ReusableViewPool::ViewFactory;
    void registerViewFactory(const QString& identifier, ViewFactory factory);
    // A view of that identifier from the pool, or a new one from its
    // factory; none when there is no factory.
    QWidget* makeViewWithIdentifier(const QString& identifier);
    // Puts a new view of that identifier from its factory into the pool, so
    // that a later layout takes it instead of making one (a view's first
    // making takes longer than showing it).
    void makeViewAhead(const QString& identifier);
    // Makes views of these identifiers ahead, in order, one on each turn of
    // the main loop once it has handled what was waiting, while stillWanted
    // holds. Only the first call counts: later ones do nothing.
    void makeViewsAhead(const QStringList& identifiers, std::function<bool()> stillWanted);
    // Views are still to be made ahead.
    bool isMakingViewsAhead() const { return !m_viewsAhead.isEmpty(); }
    static void setViewIdentifier(QWidget* view, const QString& identifier);
    static QString viewIdentifier(const QWidget* view);

    // Reading the tree again; expanded items that are still there stay
    // expanded, the selection keeps its row numbers (within the rows).
    void reloadData();
    void reloadItem(const OutlineItem& item, bool reloadChildren = false);
    // New cells for these rows (the rows themselves stay).
    void reloadDataForRows(const QList<qsizetype>& rows);
    void noteHeightOfRowsChanged();

    qsizetype numberOfRows() const { return qsizetype(m_rows.size()); }
    OutlineItem itemAtRow(qsizetype row) const;
    qsizetype rowForItem(const OutlineItem& item) const;
    int levelForRow(qsizetype row) const;
    int levelForItem(const OutlineItem& item) const;
    OutlineItem parentForItem(const OutlineItem& item) const;
    bool isGroupRow(qsizetype row) const;

    bool isItemExpanded(const OutlineItem& item) const;
    // Asks the delegate; the null item with expandChildren expands the whole
    // tree. Answers whether anything changed.
    bool expandItem(const OutlineItem& item, bool expandChildren = false);
    // Several items at once, with one layout of the rows.
    bool expandItems(const QList<OutlineItem>& items, bool expandChildren = false);
    // Reloads with the items expanded (as expandItems, without laying the
    // rows out twice).
    void reloadDataExpanding(const QList<OutlineItem>& items, bool expandChildren = false);
    bool collapseItem(const OutlineItem& item, bool collapseChildren = false);
    // The same with animation, as the Mac's animator expands and collapses:
    // the rows of the item's children grow from no height to theirs, or
    // shrink to none before they leave (the collapse itself, and what it
    // tells, comes at the end), over kExpansionSeconds scaled by
    // AnimationDuration, at once while that factor is 0. Any other change
    // of the rows first ends an animation under way. Answers whether
    // anything changes.
    bool animateExpansionOfItem(const OutlineItem& item, bool expanded);
    bool isAnimatingExpansion() const { return m_expansion != nullptr; }
    static constexpr double kExpansionSeconds = 0.2;

    // Selection, by row.
    qsizetype selectedRow() const { return m_selection.isEmpty() ? -1 : m_selection.last(); }
    QList<qsizetype> selectedRows() const;
    bool isRowSelected(qsizetype row) const { return m_selection.contains(row); }
    void selectRowIndexes(const QList<qsizetype>& rows, bool extend = false);
    void selectRow(qsizetype row, bool extend = false) { selectRowIndexes({ row }, extend); }
    void deselectAll();
    qsizetype clickedRow() const { return m_clickedRow; }

    // Geometry, in the document's coordinates (y from the top of the first
    // row).
    QRectF rectOfRow(qsizetype row) const;
    qsizetype rowAtPoint(const QPointF& point) const;
    QList<qsizetype> rowsInRect(const QRectF& rect) const;
    QRectF visibleRect() const;
    virtual QRectF frameOfOutlineCellAtRow(qsizetype row) const;
    virtual QRectF frameOfCellAtColumn(int column, qsizetype row) const;
    void scrollRowToVisible(qsizetype row);
    void scrollToPoint(double y);
    double contentHeight() const;

    // The row whose views hold the widget (a button inside a cell), -1 for
    // none.
    qsizetype rowForView(const QWidget* view) const;
    // The views of a row on screen; with make, one is made for a row off
    // screen (and kept until the next layout).
    TableRowView* rowViewAtRow(qsizetype row, bool make = false);
    QWidget* viewAtColumn(int column, qsizetype row, bool make = false);
    // How many rows have views now, and how many views were ever made.
    qsizetype materializedRowCount() const;
    qsizetype createdViewCount() const;
    // How many times the data was reloaded, and when last (milliseconds of
    // the steady clock).
    qsizetype reloadCount() const { return m_reloads; }
    qint64 lastReloadTime() const { return m_lastReload; }

    void setMenu(QMenu* menu) { m_menu = menu; }
    QMenu* menu() const { return m_menu; }
    // Rebuilds the menu before each opening, with clickedRow() set; a menu
    // it leaves without a visible item does not open.
    using MenuNeedsUpdate = std::function<void(QMenu& menu)>;
    void setMenuNeedsUpdate(MenuNeedsUpdate menuNeedsUpdate) { m_menuNeedsUpdate = std::move(menuNeedsUpdate); }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void setDoubleAction(std::function<void()> action) { m_doubleAction = std::move(action); }

signals:
    void selectionChanged();

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Whether a row under a context menu is marked; subclasses turn it off.
    virtual bool highlightsContextMenuRow() const { return true; }
    // Moves the selection to the next selectable row in that direction.
    void moveSelection(int direction, bool extend);

private:
    struct Row {
        OutlineItem item;
        int level = 0;
        qsizetype parent = -1;
        double y = 0;
        // Its height while an expansion's animation lets it grow or shrink.
        double height = 0;
        double naturalHeight = 0;
        bool group = false;
        bool expandable = false;
        bool expanded = false;
    };
    struct OnScreen {
        TableRowView* rowView = nullptr;
        QList<QWidget*> cells;
    };

    void rebuildRows();
    void rebuildKeepingSelectedItems();
    // Tells the delegate of the rows expanded now that were not before.
    void tellExpandedSince(const QSet<const void*>& before);
    void appendChildren(const OutlineItem& parent, qsizetype parentRow, int level);
    void computeGeometry();
    void layoutRows();
    void layoutRowsNow();
    void layoutPendingRows();
    void updateScrollRange();
    OnScreen materialize(qsizetype row);
    void recycle(qsizetype row);
    void recycleAll();
    void placeRow(qsizetype row, OnScreen& views);
    void placeFloatingGroupRow();
    void refreshSelectionFlags();
    void setExpandedMark(const OutlineItem& item, bool expanded);
    bool isMarkedExpanded(const OutlineItem& item) const;
    bool expandRecursively(const OutlineItem& item, bool children);
    bool collapseRecursively(const OutlineItem& item, bool children);
    bool canSelect(qsizetype row);
    void changeSelection(QList<qsizetype> rows, bool changing);
    // Jumps an expansion's animation to its end.
    void finishExpansion();
    double documentY(const QPoint& viewportPoint) const;

    OutlineViewDataSource* m_dataSource = nullptr;
    OutlineViewDelegate* m_delegate = nullptr;
    QList<TableColumn> m_columns { { QStringLiteral("main"), 100 } };
    int m_outlineColumn = 0;
    double m_rowHeight = 22;
    double m_indentationPerLevel = 16;
    double m_outlineCellWidth = 14;
    bool m_floatsGroupRows = false;
    bool m_allowsMultipleSelection = false;
    bool m_allowsEmptySelection = true;
    QColor m_gridColor;
    QColor m_backgroundColor;

    std::vector<Row> m_rows;
    QHash<const void*, std::weak_ptr<void>> m_expanded;
    QList<qsizetype> m_selection;
    qsizetype m_clickedRow = -1;
    qsizetype m_floatingRow = -1;

    QHash<qsizetype, OnScreen> m_onScreen;
    ReusableViewPool m_viewPool;
    QTimer* m_viewsAheadTimer = nullptr;
    QStringList m_viewsAhead;
    std::function<bool()> m_viewsAheadWanted;
    qsizetype m_createdViews = 0;
    qsizetype m_reloads = 0;
    qint64 m_lastReload = 0;

    QPointer<QMenu> m_menu;
    MenuNeedsUpdate m_menuNeedsUpdate;
    std::function<void()> m_action;
    std::function<void()> m_doubleAction;
    bool m_layingOut = false;
    // Rows changed while the outline was hidden: their views come later.
    bool m_layoutPending = false;
    // The row view whose cells the delegate is making.
    QPointer<TableRowView> m_fillingRowView;
    std::unique_ptr<OutlineExpansionAnimation> m_expansion;
};

} // namespace Platform
