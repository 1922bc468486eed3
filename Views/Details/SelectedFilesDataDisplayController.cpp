/*
 * Supplies an outline view with the rows, cells and heights of the review list, and shows the
 * hints for items that could not be removed. displayGroups rebuilds the flat list of headings and
 * top-level rows and reloads the outline, which then asks for children, row views and cells.
 * Children are not stored here but read from the row data, a dependency's files or a file tree
 * whenever the outline asks. Cells are recycled, so filling one has to overwrite what its last row
 * left behind. Icons of applications and folders may arrive later and then reload just their own
 * row. A click on an error mark comes back as a signal and ends in showErrorWindow.
 */
#include "Views/Details/SelectedFilesDataDisplayController.h"

#include "Core/FileItem.h"
#include "Core/FileItemData.h"
#include "Core/NSErrorExtra.h"
#include "Core/SimpleFileTree.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Model/Removal/SelectedFilesGroups.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/UI/Widgets/OutlineView.h"
#include "Platform/Workspace/BackgroundIcons.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/WhiteTitleButton.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/SelectedFilesCellView.h"
#include "Views/Details/SelectedFilesDataDisplayControllerDelegate.h"
#include "Views/Details/SelectedFilesGroupCellView.h"
#include "Views/Details/SelectedFilesGroupRowView.h"
#include "Views/Details/SelectedFilesRowView.h"
#include "Views/Details/SelectedFilesVCRowData.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Details/TreeItemCellView.h"
#include "Views/Details/TreeItemRowView.h"
#include "Views/Details/UnremovedFileHintWC.h"
#include "Views/Dialogs/AppGroupHelpWC.h"
#include "Views/Texts/SelectedFilesLocalizable.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

#include <cmath>
#include <functional>
#include <set>

using Platform::OutlineItem;

namespace {

// Used for the icon lookup when an item has no path, so that the lookup still gets a file name to
// work with.
const QString NonExistentFile = QStringLiteral("/NonExistent.file");
constexpr int TreeItemHeight = 20;
constexpr int TreeIconSide = 16;
constexpr int AppIconSide = 48;
constexpr double HalfOpaque = 0.5;

// Any missing link on the way, from the dependency to its file, its data or its tree, gives null,
// which countOf turns into 0 children.
std::shared_ptr<SimpleFileTree> subItemsOf(const AppDependencyItem& item)
{
    const auto& depFile = item.getDepFileItem();
    if (!depFile || !depFile->getFileItem())
        return nullptr;
    const auto data = depFile->getFileItem()->getData();
    return data ? data->subItems() : nullptr;
}

qsizetype countOf(const std::shared_ptr<SimpleFileTree>& tree)
{
    return tree ? qsizetype(tree->countOfItems()) : 0;
}

void setOpacity(QLabel* label, double alpha)
{
    // Single cells have no description label, and makeRowDataCell passes its pointer on without
    // checking.
    if (!label)
        return;
    // Starts from the standard text colour and not from the label's present one, so a recycled
    // label does not fade further with each call and returns to full strength at 1.0.
    QColor color = NSColorExtra::selectedFilesCellTextColor().toQColor();
    color.setAlphaF(alpha);
    DependenciesCellParts::setTextColor(*label, color);
}

QPixmap iconPixmap(const QIcon& icon, int side, const QWidget& view)
{
    // An item without an icon gets an empty pixmap, which also clears the picture left in a
    // recycled cell.
    return icon.isNull() ? QPixmap() : icon.pixmap(QSize(side, side), view.devicePixelRatioF());
}

// Draws the item's row again, once an icon read off the main thread is there.
std::function<void()> reloadRowOf(Platform::OutlineView& outline, const Platform::OutlineItem& item)
{
    // The item is copied and its row looked up only when the icon arrives, since rows may have
    // moved by then; a negative row means that it is no longer displayed. The outline is held by
    // plain pointer and must still exist when this runs.
    return [outline = &outline, item] {
        const qsizetype row = outline->rowForItem(item);
        if (row >= 0)
            outline->reloadDataForRows({ row });
    };
}

QPixmap pixmapOf(const QImage& image, qreal ratio)
{
    // The image is in device pixels. Setting the ratio brings it back to its size in points: 96
    // pixels at a ratio of 2 are drawn as 48.
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// An application's icon comes from its bundle's files: they are read off
// the main thread, the generic icon of its kind showing until then.
QPixmap applicationIcon(Platform::OutlineView& outline, const Platform::OutlineItem& item,
    const BaseAppItem& application, const QWidget& view)
{
    const qreal ratio = view.devicePixelRatioF();
    // Rounded up, so that a fractional ratio does not yield an icon a little too small: 48 at a
    // ratio of 1.3 is 62.4 and becomes 63.
    const int side = int(std::ceil(AppIconSide * ratio));
    // Without a result the provisional icon is returned, and the callback reloads the row later.
    // That reload passes through here again and asks for the icon anew.
    const std::optional<QImage> icon = application.iconOfSide(side, &outline, reloadRowOf(outline, item));
    return pixmapOf(icon ? *icon : application.iconWhileReading(side), ratio);
}

// So is the icon of a folder, which may be a bundle naming an icon file.
QPixmap fileIcon(
    Platform::OutlineView& outline, const Platform::OutlineItem& item, const QString& path, const QWidget& view)
{
    // Only existing folders take the way through the background. A plain file, a path that no
    // longer exists and an empty path get their icon at once.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return iconPixmap(
            Platform::WorkspaceIcons::iconForFile(path.isEmpty() ? NonExistentFile : path), TreeIconSide, view);
    const qreal ratio = view.devicePixelRatioF();
    const int side = int(std::ceil(TreeIconSide * ratio));
    // The key holds the pixel size as well as the path, so the same folder on screens of different
    // ratios does not share one image. The reading function copies path and side because it may
    // run after this call has returned.
    const std::optional<QImage> icon = Platform::BackgroundIcons::image(
        QStringLiteral("%1|path:%2").arg(side).arg(path),
        [path, side] { return Platform::WorkspaceIcons::iconImageForFile(path, side); }, &outline,
        reloadRowOf(outline, item));
    if (!icon)
        return iconPixmap(Platform::WorkspaceIcons::iconForGoneEntry(path, true), TreeIconSide, view);
    return pixmapOf(*icon, ratio);
}

// Where a related file lies: its folder; a Dock icon or a login item, which
// has none, tells its kind, the name of its group.
QString whereOf(const AppDependencyItem& item)
{
    const QString path = item.getPath();
    // A file in /Library/Caches/x gives /Library/Caches. A file without a path gives an empty
    // text, and so no folder beside the name.
    if (item.getType() == AppDependencyItem::TypeFile)
        return path.isEmpty() ? QString() : QFileInfo(path).path();
    // The set is ordered by pointer, so for an item in several groups the name is that of
    // whichever group comes first there.
    std::set<std::shared_ptr<AppDependencyGroup>> groups;
    item.addAppDepGroupsToSet(groups);
    return groups.empty() ? QString() : AppDependencyGroup::localizedNameWithName((*groups.begin())->getName());
}

// A related file under its application shows its folder beside its name;
// an entry inside a folder needs none.
void fillTreeCell(Platform::OutlineView& outline, const Platform::OutlineItem& item, TreeItemCellView& cell,
    const QString& name, const QString& path, const QString& folder = QString())
{
    // The text has to be set before the folder, which is placed beside the name. The tooltip is
    // left to the callers, which set it after this call, also when it is empty.
    cell.textField()->setText(name);
    cell.setFolderBesideName(folder);
    DependenciesCellParts::setTextColor(*cell.textField(), NSColorExtra::selectedFilesCellTextColor().toQColor());
    cell.imageView()->setPixmap(fileIcon(outline, item, path, cell));
    // A recycled cell may still have these showing from its last row.
    cell.aliasIconView()->hide();
    cell.openButton()->hide();
}

} // namespace

// The outline view must not be null, while the delegate may be: its uses in this class check for
// that. The outline is given this object as data source and delegate, so the destructor has to
// withdraw it before the object goes away.
SelectedFilesDataDisplayController::SelectedFilesDataDisplayController(
    Platform::OutlineView* outlineView, SelectedFilesDataDisplayControllerDelegate* delegate)
    : m_outlineView(outlineView)
    , m_delegate(delegate)
{
    m_outlineView->setDataSource(this);
    m_outlineView->setDelegate(this);
    registerCellNibs();
    m_outlineView->setGridColor(QColor());
    m_outlineView->setAllowsEmptySelection(true);
}

SelectedFilesDataDisplayController::~SelectedFilesDataDisplayController()
{
    if (m_outlineView) {
        m_outlineView->setDataSource(nullptr);
        m_outlineView->setDelegate(nullptr);
    }
}

// Ties each identifier to one widget class. The cell code casts the result of
// makeViewWithIdentifier and uses it without a null check, so a factory that returns another class
// under the same identifier would crash there.
void SelectedFilesDataDisplayController::registerCellNibs()
{
    m_outlineView->registerViewFactory(GroupCell, [] { return new SelectedFilesGroupCellView; });
    m_outlineView->registerViewFactory(
        AppWithItemsCell, [] { return new SelectedFilesCellView(SelectedFilesCellView::Kind::App); });
    m_outlineView->registerViewFactory(
        MainCell, [] { return new SelectedFilesCellView(SelectedFilesCellView::Kind::Single); });
    m_outlineView->registerViewFactory(TreeItemCell, [] { return new TreeItemCellView; });
    m_outlineView->registerViewFactory(GroupRow, [] { return new SelectedFilesGroupRowView; });
    m_outlineView->registerViewFactory(NotGroupRow, [] { return new SelectedFilesRowView; });
    m_outlineView->registerViewFactory(TreeItemRow, [] { return new TreeItemRowView; });
}

// The order matters: old rows go first because the new ones are appended, and the reload comes
// last because the outline reads m_datasOfRows from then on. The groups passed in are changed,
// since the delegate's removal items are merged into them.
void SelectedFilesDataDisplayController::displayGroups(SelectedFilesGroups& groups)
{
    clearFileGroups();
    if (m_delegate)
        groups.addItemsFrom(m_delegate->removerDisplayInfo());
    groups.addTo(*this);
    m_outlineView->reloadData();
}

void SelectedFilesDataDisplayController::addFileGroupWithName(const QString& name, const Items& items)
{
    // A null name or an empty list adds nothing, so no heading stands without items passed for it.
    // A name that is empty but not null still makes a heading.
    if (name.isNull() || items.empty())
        return;
    m_datasOfRows.push_back(OutlineItem::of(std::make_shared<SelectedFilesGroupName>(SelectedFilesGroupName { name })));
    addFileGroupItems(items);
}

void SelectedFilesDataDisplayController::addFileGroupItems(const Items& items)
{
    for (const auto& item : items) {
        // An item that yields no row data is left out, so there can be fewer rows than items.
        if (auto row = SelectedFilesVCRowData::fromDisplayItem(item))
            m_datasOfRows.push_back(OutlineItem::of(std::move(row)));
    }
}

void SelectedFilesDataDisplayController::expandFirstItemIfOnlyOneVisible()
{
    // Headings count as entries too, so a single item below a heading is not expanded.
    if (m_datasOfRows.size() == 1)
        m_outlineView->expandItem(m_datasOfRows.front());
}

bool SelectedFilesDataDisplayController::isNextItemGroupForRow(qsizetype row) const
{
    // The last row has no successor and gives false. With a heading in row 5, row 4 is the one
    // that gives true.
    const qsizetype next = row + 1;
    return next >= 0 && next < m_outlineView->numberOfRows()
        && m_outlineView->itemAtRow(next).is<SelectedFilesGroupName>();
}

qsizetype SelectedFilesDataDisplayController::numberOfChildrenOfItem(Platform::OutlineView&, const Row& item)
{
    // The null item stands for the invisible root, whose children are the headings and top-level
    // rows.
    if (item.isNull())
        return qsizetype(m_datasOfRows.size());
    // The remove list takes precedence over the file tree. childOfItem has to choose in the same
    // order, or the indexes asked for would not fit the count given here.
    if (const auto row = item.as<SelectedFilesVCRowData>())
        return row->removeList.empty() ? countOf(row->simpleFileTree) : qsizetype(row->removeList.size());
    if (const auto dependency = item.as<AppDependencyItem>())
        return countOf(subItemsOf(*dependency));
    // Headings and entries of a file tree have no children, so a folder opens one level deep and
    // no further.
    return 0;
}

OutlineItem SelectedFilesDataDisplayController::childOfItem(Platform::OutlineView&, qsizetype index, const Row& item)
{
    if (item.isNull())
        return index < qsizetype(m_datasOfRows.size()) ? m_datasOfRows[size_t(index)] : OutlineItem();
    if (const auto row = item.as<SelectedFilesVCRowData>()) {
        // at() throws on an index past the end, so the count reported for this row must come from
        // the same list.
        if (!row->removeList.empty())
            return OutlineItem::of(row->removeList.at(size_t(index)));
        return row->simpleFileTree ? OutlineItem::of(row->simpleFileTree->itemAtIndex(index)) : OutlineItem();
    }
    if (const auto dependency = item.as<AppDependencyItem>()) {
        const auto tree = subItemsOf(*dependency);
        return tree ? OutlineItem::of(tree->itemAtIndex(index)) : OutlineItem();
    }
    return {};
}

bool SelectedFilesDataDisplayController::isItemExpandable(Platform::OutlineView&, const Row& item)
{
    // Has to agree with numberOfChildrenOfItem: a row declared expandable but without children
    // would open onto nothing.
    if (const auto row = item.as<SelectedFilesVCRowData>())
        return row->hasChildren();
    if (const auto dependency = item.as<AppDependencyItem>())
        return countOf(subItemsOf(*dependency)) > 0;
    return false;
}

bool SelectedFilesDataDisplayController::isGroupItem(Platform::OutlineView&, const Row& item)
{
    return item.is<SelectedFilesGroupName>();
}

double SelectedFilesDataDisplayController::heightOfRowByItem(Platform::OutlineView&, const Row& item)
{
    if (item.is<SelectedFilesGroupName>())
        return SelectedFilesGroupRowView::Height;
    if (const auto row = item.as<SelectedFilesVCRowData>())
        return row->isAppWithItems ? SelectedFilesCellView::AppHeight : SelectedFilesCellView::SingleHeight;
    // Related items and file entries share the low height; top-level rows are 80 high for an
    // application with items and 38 otherwise.
    return TreeItemHeight;
}

Platform::TableRowView* SelectedFilesDataDisplayController::rowViewForItem(
    Platform::OutlineView& outline, const Row& item)
{
    // A related item keeps the ordinary row view although its cell is a tree cell; only entries of
    // a file tree get the tree row.
    QString identifier = NotGroupRow;
    if (item.is<SelectedFilesGroupName>())
        identifier = GroupRow;
    else if (item.is<SimpleFileTreeItem>())
        identifier = TreeItemRow;
    return qobject_cast<Platform::TableRowView*>(outline.makeViewWithIdentifier(identifier));
}

// Chooses the cell by the type of the item, and an item of an unknown type gets none. Each branch
// sets its texts anew because the cell may come from another row.
QWidget* SelectedFilesDataDisplayController::viewForTableColumn(
    Platform::OutlineView& outline, const QString&, const Row& item)
{
    if (const auto group = item.as<SelectedFilesGroupName>()) {
        auto* cell = qobject_cast<SelectedFilesGroupCellView*>(outline.makeViewWithIdentifier(GroupCell));
        cell->textField()->setText(group->name);
        return cell;
    }
    if (const auto dependency = item.as<AppDependencyItem>()) {
        auto* cell = qobject_cast<TreeItemCellView*>(outline.makeViewWithIdentifier(TreeItemCell));
        // The name as shown, with its mark, before the folder is placed
        // after it.
        const QString name = dependency->isShared()
            ? QStringLiteral("%1  (%2)").arg(dependency->getName(), SelectedFilesLocalizable::sharedItemMark())
            : dependency->getName();
        fillTreeCell(outline, item, *cell, name, dependency->getPath(), whereOf(*dependency));
        cell->textField()->setToolTip(
            dependency->isShared() ? SelectedFilesLocalizable::sharedItemMarkToolTip() : QString());
        return cell;
    }
    if (const auto entry = item.as<SimpleFileTreeItem>()) {
        auto* cell = qobject_cast<TreeItemCellView*>(outline.makeViewWithIdentifier(TreeItemCell));
        // An extension's files lie in folders of their own, often under
        // one name (the extension's identifier).
        const QString path = entry->buildURL().toLocalFile();
        // The parent is a row of the top level only for entries directly below it. Under a related
        // item the cast gives null, so the folder is not shown there.
        const auto parent = outline.parentForItem(item).as<SelectedFilesVCRowData>();
        const bool apart = parent && parent->filesLieApart && !path.isEmpty();
        fillTreeCell(outline, item, *cell, entry->name(), path, apart ? QFileInfo(path).path() : QString());
        cell->textField()->setToolTip(QString());
        return cell;
    }
    if (const auto row = item.as<SelectedFilesVCRowData>())
        return makeRowDataCell(outline, item, *row);
    return nullptr;
}

// Fills a cell that may have shown another row, so both outcomes of a condition are written:
// hidden as well as shown, empty as well as set. The cell can also be the one shown before for
// this same item, now removed or failed.
QWidget* SelectedFilesDataDisplayController::makeRowDataCell(
    Platform::OutlineView& outline, const Row& item, const SelectedFilesVCRowData& data)
{
    auto* cell = qobject_cast<SelectedFilesCellView*>(
        outline.makeViewWithIdentifier(data.isAppWithItems ? AppWithItemsCell : MainCell));
    if (data.isAppWithItems) {
        cell->setAppNameLeading(data.removeType == 1 ? 90 : 36);
        if (data.countOfItems >= 1) {
            cell->appItemsDescription()->setText(
                QStringLiteral("└ %1").arg(SelectedFilesLocalizable::appsSubItemsToRemoveWithCount(data.countOfItems)));
            // The y value counts from the bottom of the cell, so 32 instead of 22 lifts the name
            // by 10 and makes room for the description under it.
            cell->setNameOrigin(QPoint(90, 32));
        } else {
            cell->appItemsDescription()->setText(QString());
            cell->setNameOrigin(QPoint(90, 22));
        }
    }
    // A removed item leaves the cell without a path, and so without anything to reveal. The folder
    // line and the tooltip below use the row's own path and stay.
    cell->setPath(QString());
    if (!data.isRemoved && !data.path.isEmpty())
        cell->setPath(data.path);
    cell->openButton()->hide();
    cell->openButton()->setToolTip(SelectedFilesLocalizable::revealInFinder());
    DependenciesCellParts::setImages(
        *cell->openButton(), QStringLiteral("show_in_finder_arrow"), QStringLiteral("show_in_finder_arrow_click"));
    // File is the neutral type: together with an empty path it offers no reveal button. The real
    // type is taken over only with a path or for a login item, which needs none.
    cell->setDepType(SelectedFilesVCRowData::File);
    if (!data.path.isEmpty() || data.depType == SelectedFilesVCRowData::LoginItem) {
        cell->setDepType(data.depType);
        if (data.depType == SelectedFilesVCRowData::LoginItem)
            cell->openButton()->setToolTip(SelectedFilesLocalizable::manageInSystemPreferences());
    }

    cell->textField()->setText(data.displayName);
    cell->textField()->setToolTip(data.path.isEmpty() ? data.displayName : data.path);
    cell->setFolder(data.path.isEmpty() ? QString() : QFileInfo(data.path).path());
    // Size and spinner take turns in the same place; the animation is stopped as well as hidden so
    // that it does not run on unseen.
    cell->sizeLabel()->setVisible(data.isSizeCalculated);
    cell->sizeLabel()->setText(data.displaySize);
    if (data.isSizeCalculated) {
        cell->progressIndicator()->stopAnimation();
        cell->progressIndicator()->hide();
    } else {
        cell->progressIndicator()->show();
        cell->progressIndicator()->startAnimation();
    }
    // Rows tied to an application read its icon in the background and may be reloaded when it
    // comes; the others carry a ready icon.
    if (data.iconApplication)
        cell->imageViewIcon()->setPixmap(applicationIcon(outline, item, *data.iconApplication, *cell));
    else
        cell->imageViewIcon()->setPixmap(iconPixmap(data.icon, data.isAppWithItems ? AppIconSide : 24, *cell));
    cell->sharedMark()->setVisible(data.isShared);

    // Back to a hidden, disabled button, the state of a row that is neither removed nor failed.
    // The disconnect drops links from the button to this controller, while the cell's own link,
    // which sends statusButtonPressed, stays.
    cell->statusButton()->hide();
    cell->statusButton()->setDisabled(true);
    cell->statusButton()->disconnect(this);
    // Keeps the reveal button away while the delegate reports a running removal. Without a
    // delegate no removal is assumed.
    cell->setIsRemovingProcessing(m_delegate && m_delegate->isRemovingProcessing());

    const double alpha = data.isRemoved ? HalfOpaque : 1.0;
    setOpacity(cell->textField(), alpha);
    setOpacity(cell->sizeLabel(), alpha);
    setOpacity(cell->appItemsDescription(), alpha);
    // Removal wins over an error: a removed row shows the ok mark even if an error is recorded.
    // That mark stays disabled, while the error mark is enabled so that a click can open the hint.
    if (data.isRemoved) {
        cell->statusButton()->setImage(Platform::Image::named(QStringLiteral("ok")));
        cell->statusButton()->setToolTip(QString());
        cell->statusButton()->show();
    } else if (data.error) {
        cell->statusButton()->setImage(Platform::Image::named(QStringLiteral("error")));
        cell->statusButton()->setToolTip(data.error->localizedDescription());
        cell->statusButton()->setDisabled(false);
        cell->statusButton()->show();
    }
    // The cell may be connected already from an earlier use. Without this step each refill would
    // add another connection, and one click would call showErrorWindow several times.
    disconnect(cell, &SelectedFilesCellView::statusButtonPressed, this, nullptr);
    connect(
        cell, &SelectedFilesCellView::statusButtonPressed, this, &SelectedFilesDataDisplayController::showErrorWindow);
    return cell;
}

void SelectedFilesDataDisplayController::didAddRowView(
    Platform::OutlineView&, Platform::TableRowView& rowView, qsizetype row)
{
    // Row views are recycled, so the mark from an earlier position has to be set anew when the
    // view is added.
    setRowBeforeGroupRow(rowView, row);
}

void SelectedFilesDataDisplayController::setRowBeforeGroupRow(Platform::TableRowView& rowView, qsizetype row) const
{
    const bool beforeGroup = isNextItemGroupForRow(row);
    // Heading rows are neither of these classes and are left as they are.
    if (auto* selectedRow = qobject_cast<SelectedFilesRowView*>(&rowView))
        selectedRow->setRowBeforeGroupRow(beforeGroup);
    else if (auto* treeRow = qobject_cast<TreeItemRowView*>(&rowView))
        treeRow->setRowBeforeGroupRow(beforeGroup);
}

// Opening or closing a row changes which row stands before a heading. If row 2 comes before the
// heading in row 3 and opens with four children, the heading moves to row 7, so row 2 loses the
// mark and row 6 gets it. Rows without a view are skipped; didAddRowView marks them when they
// appear.
void SelectedFilesDataDisplayController::updateRowsBeforeGroupRows()
{
    for (qsizetype row = 0; row < m_outlineView->numberOfRows(); ++row) {
        if (auto* rowView = m_outlineView->rowViewAtRow(row))
            setRowBeforeGroupRow(*rowView, row);
    }
}

void SelectedFilesDataDisplayController::itemDidExpand(Platform::OutlineView&, const Row&)
{
    updateRowsBeforeGroupRows();
}

void SelectedFilesDataDisplayController::itemDidCollapse(Platform::OutlineView&, const Row&)
{
    updateRowsBeforeGroupRows();
}

void SelectedFilesDataDisplayController::tryToShowErrorHintAboveFirstErrorRow()
{
    // The removal's own alerts come first.
    if (Platform::ModalRunner::shared()->isShowingSheet(m_outlineView->window()))
        return;
    for (const Row& item : m_datasOfRows) {
        const auto row = item.as<SelectedFilesVCRowData>();
        // Headings, removed rows, Dock icons and login items are passed over; the hint is tried
        // only for the first file row that remains.
        if (!row || row->isRemoved || row->depType != SelectedFilesVCRowData::File)
            continue;
        const qsizetype index = m_outlineView->rowForItem(item);
        // Scrolled first, because the hint is placed by the button's position on the screen, which
        // scrolling afterwards would change.
        m_outlineView->scrollRowToVisible(index);
        if (auto* cell = qobject_cast<SelectedFilesCellView*>(m_outlineView->viewAtColumn(0, index, true)))
            showErrorWindow(cell->statusButton());
        return;
    }
}

void SelectedFilesDataDisplayController::showErrorWindow(QWidget* statusButton)
{
    if (!statusButton)
        return;
    if (QWidget* window = m_outlineView->window())
        window->activateWindow();
    // The row is found from the widget itself, so this serves both a click and the call after a
    // removal. A row without an error shows nothing.
    const auto row = m_outlineView->itemAtRow(m_outlineView->rowForView(statusButton)).as<SelectedFilesVCRowData>();
    if (!row || !row->error)
        return;
    // The hint stands on the button's lower left corner, as the balloon
    // measures it.
    const QPoint point = statusButton->mapToGlobal(QPoint(0, statusButton->height()));
    const QString description = row->error->localizedDescription();
    // Dock icons and login items are told apart by type before the path is looked at, and get the
    // error text with advice for manual removal on a second line. Other rows need a path for the
    // hint; without one nothing appears.
    if (row->depType == SelectedFilesVCRowData::DockIcon) {
        AppGroupHelpWC::showControllerAtPosition(point,
            QStringLiteral("%1\n%2").arg(description, SelectedFilesLocalizable::manualRemoveMessageForDocItem()));
    } else if (row->depType == SelectedFilesVCRowData::LoginItem) {
        AppGroupHelpWC::showControllerAtPosition(point,
            QStringLiteral("%1\n%2").arg(description, SelectedFilesLocalizable::manualRemoveMessageForLoginItem()));
    } else if (!row->path.isEmpty()) {
        // For this one error the hint also receives the error itself, not just the path.
        if (NSErrorExtra::isSudoersFileHasWrongPermissionsError(*row->error))
            UnremovedFileHintWC::sharedController()->showControllerAtPosition(point, *row->error, row->path);
        else
            UnremovedFileHintWC::sharedController()->showControllerAtPosition(point, row->path);
    }
}
