// The related-files outline: its making, the views made ahead after a scan,
// and its data source and delegate (the rows' heights, row views and cells,
// and whether a row may be selected, expanded or collapsed). Part of
// AppDependenciesVC, kept apart for its size.

#include "Views/Details/AppDependenciesVC.h"

#include "Core/SimpleFileTreeItem.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/SupportedFileTypesGroup.h"
#include "Model/AppsList/AppItemSupportedFileType.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Controls/MyScroller.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/Styling/MarkupTextStyles.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/AppDependenceCellView.h"
#include "Views/Details/AppDependenceExtCellView.h"
#include "Views/Details/AppDependenceExtRowView.h"
#include "Views/Details/AppDependenceHeaderCellView.h"
#include "Views/Details/AppDependenceHeaderRowView.h"
#include "Views/Details/AppDependenceRowView.h"
#include "Views/Details/AppDependenceTreeItemCellView.h"
#include "Views/Details/AppDependenciesInnerView.h"
#include "Views/Details/DependenciesTree.h"
#include "Views/Details/TreeItemRowView.h"
#include "Views/Main/WindowController.h"

#include <QTimer>

using Platform::OutlineItem;

namespace {

// Names under which buildOutline registers the factories. Cells and row views share one set of
// names, so each must be unique, and a view asked for by name needs a factory registered under
// exactly that name.
const QString GroupCell = QStringLiteral("GroupCell");
const QString MainCell = QStringLiteral("MainCell");
const QString TreeItemCell = QStringLiteral("AppDependenceTreeItemCellIdentifier");
const QString SupportedFilesCell = QStringLiteral("AppDependenceSupportedFilesCellIdentifier");
const QString GroupRow = QStringLiteral("GroupRow");
const QString ExtRow = QStringLiteral("ExtRow");
const QString MainRow = QStringLiteral("MainRow");
const QString TreeItemRow = QStringLiteral("TreeItemRow");

} // namespace

// Sets up the outline once: its look, this controller as data source and delegate, and one factory
// for each kind of cell and row view. The factories make blank views and connect their signals;
// the contents are filled in later by viewForTableColumn.
void AppDependenciesVC::buildOutline()
{
    m_outlineViewDependencies = new CustomOutlineView(m_innerView);
    auto* outline = m_outlineViewDependencies;
    outline->setFrameShape(QFrame::NoFrame);
    outline->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outline->setVerticalScrollBar(new MyScroller(Qt::Vertical, outline));
    // No indentation and no room for the outline's own arrow: the cells carry their own expand
    // buttons, whose state this controller has to keep in step.
    outline->setIndentationPerLevel(0);
    outline->setOutlineCellWidth(0);
    outline->setBackgroundColor(NSColorExtra::dependenciesCellColor().toQColor());
    outline->setDataSource(this);
    outline->setDelegate(this);
    // Each change of expansion is stored with the tree. shouldExpandItem reads it back, so the two
    // must use the same record.
    outline->setExpansionRecorder(
        [](const OutlineItem& item, bool expanded) { DependenciesTree::rememberExpanded(item, expanded); });
    outline->setDoubleAction([this] { rowWasDoubleClicked(); });

    outline->registerViewFactory(GroupCell, [] { return new AppDependenceHeaderCellView; });
    // The signals are connected here, once for each cell made. Connecting them while filling a
    // cell would add another connection every time the cell is filled, and one press would then
    // act several times.
    outline->registerViewFactory(MainCell, [this] {
        auto* cell = new AppDependenceCellView;
        connect(cell, &AppDependenceCellView::openButtonPressed, this, &AppDependenciesVC::openFolderButtonPressed);
        connect(cell, &AppDependenceCellView::expandButtonPressed, this, &AppDependenciesVC::expandButtonPressed);
        return cell;
    });
    outline->registerViewFactory(TreeItemCell, [this] {
        auto* cell = new AppDependenceTreeItemCellView;
        cell->awakeFromNib();
        // The signal is declared by the base class of the cell, hence the different class name.
        connect(cell, &TreeItemCellView::openButtonPressed, this, &AppDependenciesVC::openFolderButtonPressed);
        return cell;
    });
    outline->registerViewFactory(SupportedFilesCell, [this] {
        auto* cell = new AppDependenceExtCellView;
        connect(cell, &AppDependenceExtCellView::questionButtonPressed, this,
            &AppDependenciesVC::questionExtensionButtonPressed);
        return cell;
    });
    outline->registerViewFactory(GroupRow, [] { return new AppDependenceHeaderRowView; });
    outline->registerViewFactory(ExtRow, [] { return new AppDependenceExtRowView; });
    outline->registerViewFactory(MainRow, [] { return new AppDependenceRowView; });
    outline->registerViewFactory(TreeItemRow, [] { return new TreeItemRowView; });
}

// ---- Views made ahead ---------------------------------------------------------

void AppDependenciesVC::startMakingViewsAhead()
{
    // Once, and only while no files have shown: then the outline has made
    // the views they needed.
    if (m_outlineViewDependencies->isVisible())
        return;
    // The window's first size holds them all (the outline has none while
    // hidden).
    const double height = std::max(m_outlineViewDependencies->height(), WindowController::mainWindowSize().height());
    // Counted in file rows, rounded up, plus twice the outline's row margin. A height of 700 gives
    // 700 / 44 = 15.9, so 16 rows and the margins.
    const int rows = int(std::ceil(height / FileRowHeight)) + 2 * Platform::OutlineView::RowMargin;
    QStringList views;
    // Each row adds a whole set of four views, a group row and a file row with their cells. Mixed
    // this way, work that is cut short still leaves views of both kinds.
    for (int row = 0; row < rows; ++row)
        views << GroupRow << GroupCell << MainRow << MainCell;
    // The condition lets the work go on only while the outline is hidden. Once files show, the
    // outline makes what it needs itself.
    m_outlineViewDependencies->makeViewsAhead(views, [this] { return !m_outlineViewDependencies->isVisible(); });
}

bool AppDependenciesVC::isMakingViewsAheadForTesting() const
{
    return m_outlineViewDependencies->isMakingViewsAhead();
}

// ---- The outline's data source ------------------------------------------------

qsizetype AppDependenciesVC::numberOfChildrenOfItem(Platform::OutlineView&, const OutlineItem& item)
{
    // An empty item stands for the root, whose children are the groups of the selected
    // application. Both methods read the same lists, so the count here and the items from
    // childOfItem agree as long as the model does not change between the calls; after a change the
    // outline has to be reloaded.
    return item ? DependenciesTree::childrenOf(item).size() : DependenciesTree::rootItems(m_selectedAppItem).size();
}

OutlineItem AppDependenciesVC::childOfItem(Platform::OutlineView&, qsizetype index, const OutlineItem& item)
{
    // An index outside the list gives an empty item instead of a failed assertion, which is what
    // value() offers over at().
    return (item ? DependenciesTree::childrenOf(item) : DependenciesTree::rootItems(m_selectedAppItem)).value(index);
}

bool AppDependenciesVC::isItemExpandable(Platform::OutlineView&, const OutlineItem& item)
{
    return DependenciesTree::isExpandable(item);
}

// ---- The outline's delegate -----------------------------------------------------

double AppDependenciesVC::heightOfRowByItem(Platform::OutlineView&, const OutlineItem& item)
{
    // The last case is the default: whatever is not a group, a related file or a document type is
    // taken for an entry and gets the lowest row.
    if (DependenciesTree::isGroup(item))
        return GroupRowHeight;
    if (item.is<AppDependencyItem>())
        return FileRowHeight;
    if (item.is<AppItemSupportedFileType>())
        return DocumentTypeRowHeight;
    return EntryRowHeight;
}

bool AppDependenciesVC::isGroupItem(Platform::OutlineView&, const OutlineItem& item)
{
    return DependenciesTree::isGroup(item);
}

bool AppDependenciesVC::shouldSelectItem(Platform::OutlineView&, const OutlineItem&)
{
    // Groups and document types can be selected too, so every command on the selected row has to
    // check what kind of item it got.
    return true;
}

Platform::TableRowView* AppDependenciesVC::rowViewForItem(Platform::OutlineView& outline, const OutlineItem& item)
{
    // Entries keep this default. The document types' group shares its row view with the types
    // below it, although its cell is the one of the ordinary groups.
    QString identifier = TreeItemRow;
    if (item.is<AppDependencyGroup>())
        identifier = GroupRow;
    else if (item.is<SupportedFileTypesGroup>() || item.is<AppItemSupportedFileType>())
        identifier = ExtRow;
    else if (item.is<AppDependencyItem>())
        identifier = MainRow;
    return qobject_cast<Platform::TableRowView*>(outline.makeViewWithIdentifier(identifier));
}

void AppDependenciesVC::didAddRowView(Platform::OutlineView&, Platform::TableRowView& rowView, qsizetype row)
{
    // Sets the flags for a row that has just come into view; selectionDidChange refreshes them for
    // rows already there.
    updateRowFlags(rowView, row);
}

// Tells a row view what stands directly below it. With row 5 selected, row 4 gets the flag for
// standing before the selected row; if row 8 is a group, row 7 gets the one for standing before a
// group.
void AppDependenciesVC::updateRowFlags(Platform::TableRowView& rowView, qsizetype row)
{
    auto* outline = m_outlineViewDependencies;
    const bool beforeSelected = outline->selectedRow() == row + 1;
    // Only the ordinary groups count here; a row above the document types' group is not flagged.
    const bool beforeGroup = outline->itemAtRow(row + 1).is<AppDependencyGroup>();
    if (auto* header = qobject_cast<AppDependenceHeaderRowView*>(&rowView)) {
        header->setRowIndex(row);
        header->setRowBeforeSelectedRow(beforeSelected);
    } else if (auto* file = qobject_cast<AppDependenceRowView*>(&rowView)) {
        file->setRowIndex(row);
        file->setRowBeforeSelectedRow(beforeSelected);
        file->setRowBeforeGroupRow(beforeGroup);
    } else if (auto* entry = qobject_cast<TreeItemRowView*>(&rowView)) {
        entry->setRowBeforeGroupRow(beforeGroup);
    }
}

// Picks the cell by the item's type, not by the column, and fills it completely. The expand button
// is set from the outline's state in each cell that has one: 1 for open, 0 for closed.
QWidget* AppDependenciesVC::viewForTableColumn(Platform::OutlineView& outline, const QString&, const OutlineItem& item)
{
    if (const auto group = item.as<AppDependencyGroup>()) {
        auto* cell = qobject_cast<AppDependenceHeaderCellView*>(outline.makeViewWithIdentifier(GroupCell));
        // The same kind of cell serves ordinary groups and the document types' group, so both
        // branches set the place of the name label explicitly.
        cell->showNameLabelNearExpandButton(false);
        cell->display(group, this);
        cell->expandButton()->setState(outline.isItemExpanded(item) ? 1 : 0);
        return cell;
    }
    if (item.is<SupportedFileTypesGroup>()) {
        auto* cell = qobject_cast<AppDependenceHeaderCellView*>(outline.makeViewWithIdentifier(GroupCell));
        cell->showNameLabelNearExpandButton(true);
        // There is no group object behind this row, so null is passed and the lines below supply
        // the name and hide or clear the rest. They have to follow this call, which could
        // otherwise overwrite them.
        cell->display(nullptr, this);
        cell->nameLabel()->setText(SupportedFileTypesGroup::localizedGroupName());
        cell->setToolTip(QString());
        cell->expandButton()->setState(outline.isItemExpanded(item) ? 1 : 0);
        cell->checkbox()->hide();
        cell->questionButton()->hide();
        cell->infoLabel()->clear();
        return cell;
    }
    if (const auto file = item.as<AppDependencyItem>()) {
        auto* cell = qobject_cast<AppDependenceCellView*>(outline.makeViewWithIdentifier(MainCell));
        cell->display(file, this);
        cell->expandButton()->setState(outline.isItemExpanded(item) ? 1 : 0);
        return cell;
    }
    if (const auto entry = item.as<SimpleFileTreeItem>()) {
        auto* cell = qobject_cast<AppDependenceTreeItemCellView*>(outline.makeViewWithIdentifier(TreeItemCell));
        // Empty when the entry's URL is not a local one. The icon is then asked for under a fixed
        // file name, never under an empty path.
        const QString path = entry->buildURL().toLocalFile();
        const QIcon icon
            = Platform::WorkspaceIcons::iconForFile(path.isEmpty() ? QStringLiteral("/NonExistent.File") : path);
        // The size is in logical pixels: at a device ratio of 2 a picture of up to 32 by 32 is
        // drawn into the 16 by 16 space.
        cell->imageView()->setPixmap(icon.pixmap(QSize(16, 16), cell->devicePixelRatioF()));
        cell->textField()->setText(entry->name());
        cell->aliasIconView()->setVisible(entry->isAlias());
        // Entries are revealed by a double click or from the context menu instead.
        cell->openButton()->hide();
        return cell;
    }
    if (const auto type = item.as<AppItemSupportedFileType>()) {
        auto* cell = qobject_cast<AppDependenceExtCellView*>(outline.makeViewWithIdentifier(SupportedFilesCell));
        cell->questionButton()->hide();
        // The first dot is in the pattern and the others come from the separator: "Text" with txt
        // and md reads "Text (.txt, .md)", the extensions in bold. Both values go in with one arg
        // call, so a "%2" inside a description is not taken for a place to fill.
        const QString text
            = QStringLiteral("%1 (<b>.%2</b>)")
                  .arg(MarkupTextBridge::prepareString(type->getDescription()),
                      MarkupTextBridge::prepareString(type->getExtensions().join(QStringLiteral(", ."))));
        cell->setText(MarkupTextStyles::supportedDocumentTypesNameStyle()->convertString(text));
        // The type's icon file comes from the bundle: it is read off the main
        // thread, and its row shows it once it is there.
        cell->setImage(type->getIconWithoutReading());
        // The item is captured, not its row number, because rows may move while the icon is read.
        // The row is looked up on arrival, and a negative result means that the item no longer
        // shows. The reload comes back through this method, which then takes the icon already
        // read.
        type->readIconInBackground(&outline, [outline = &outline, item] {
            const qsizetype row = outline->rowForItem(item);
            if (row >= 0)
                outline->reloadDataForRows({ row });
        });
        cell->setExtensions(type->getExtensions());
        return cell;
    }
    // An item of an unknown kind gets no cell.
    return nullptr;
}

bool AppDependenciesVC::shouldExpandItem(Platform::OutlineView&, const OutlineItem& item)
{
    // Refuses to open anything the tree does not remember as open. Expanding everything after a
    // reload thus brings back only the items left open, and whoever opens an item must have it
    // remembered first.
    if (!DependenciesTree::isRememberedExpanded(item))
        return false;
    // Setting the button here and in shouldCollapseItem covers every way of opening and closing,
    // not only a press of the button itself.
    setExpandButtonStateOfItem(item, true);
    return true;
}

bool AppDependenciesVC::shouldCollapseItem(Platform::OutlineView&, const OutlineItem& item)
{
    setExpandButtonStateOfItem(item, false);
    return true;
}

void AppDependenciesVC::setExpandButtonStateOfItem(const OutlineItem& item, bool expanded)
{
    // A row that is closed away or has no view at the moment is skipped. Nothing is lost, since
    // viewForTableColumn sets the button when the cell is filled.
    const qsizetype row = m_outlineViewDependencies->rowForItem(item);
    QWidget* cell = row >= 0 ? m_outlineViewDependencies->viewAtColumn(0, row) : nullptr;
    if (auto* header = qobject_cast<AppDependenceHeaderCellView*>(cell))
        header->expandButton()->setState(expanded ? 1 : 0);
    else if (auto* file = qobject_cast<AppDependenceCellView*>(cell))
        file->expandButton()->setState(expanded ? 1 : 0);
}

void AppDependenciesVC::selectionDidChange(Platform::OutlineView& outline)
{
    // During a reload the selection moves by itself. Storing it then would lose the item that is
    // to be selected again afterwards.
    if (!m_isReloading)
        m_lastSelectedItem = selectedItem();
    // Every visible row is gone through, because a move touches the neighbours of both the old and
    // the new selection: from row 5 to row 8, row 4 loses its flag and row 7 gains it. Rows out of
    // view get theirs in didAddRowView.
    for (qsizetype row : outline.rowsInRect(outline.visibleRect())) {
        if (auto* rowView = outline.rowViewAtRow(row)) {
            updateRowFlags(*rowView, row);
            // The neighbours did not change their own selection, so they are repainted on request
            // here to show the new flags.
            if (row != outline.selectedRow())
                rowView->update();
        }
    }
}
