/*
 * Shows the entries of several skip lists in one table and adds or removes them. updateData
 * flattens the lists of SkipListManager, SkipLeftoversManager and ExtManager into m_arrSkipList,
 * where a Section row heads its entries and the variant type of an entry tells which list it came
 * from. The table finds its rows there by number, so array and table must change together. Adding
 * and removing work on the managers, and updateSettings then saves and rebuilds the rows.
 * loadDefaultInformation has to come first, as it supplies the manager and connects the table.
 */
#include "Views/Dialogs/Preferences/PreferencesSkipListView.h"

#include "Core/AppNotification.h"
#include "Core/ApplicationDirectoryUtils.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/AppsList/AddAppsOperation.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Extensions/ExtGroupWithSpotlightSearch.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/KnowledgeBase/ExtSkipItem.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Model/KnowledgeBase/SkipListItem.h"
#include "Model/KnowledgeBase/SkipListManager.h"
#include "Model/Leftovers/SkipLeftoverItem.h"
#include "Model/Leftovers/SkipLeftoversManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Dialogs/Preferences/PreferencesParts.h"
#include "Views/Dialogs/Preferences/PrefsTableCellView.h"
#include "Views/Dialogs/Preferences/PrefsTableGroupCellView.h"
#include "Views/Dialogs/Preferences/PrefsTableGroupRowView.h"
#include "Views/Dialogs/Preferences/PrefsTableRowView.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Views/Texts/PreferencesWCLocalizable.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

using Texts = PreferencesWCLocalizable;

// Serves both as the name of the single column and as the key of the factory that makes its cells.
const QString kMainCell = QStringLiteral("MainCell");
const QString kGroupCell = QStringLiteral("GroupCell");
// The two row identifiers have no registered factory; rowViewForRow creates those views itself.
const QString kRowIdentifier = QStringLiteral("Row");
const QString kGroupRowIdentifier = QStringLiteral("GroupRow");
constexpr int kIconSide = 20;
// The installation files the tab takes, besides applications and folders.
const QStringList kInstallationExtensions = { QStringLiteral("dmg"), QStringLiteral("pkg"), QStringLiteral("ipa") };

// What lies at the path itself, links not followed.
struct Entry {
    bool exists = false;
    bool isDirectory = false;
};

// Because links are not followed, a link to a folder exists but is no directory, and a link whose
// target is gone still exists. Any failure of lstat, a folder that may not be searched included,
// counts as nothing there.
Entry entryAt(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return { true, S_ISDIR(info.st_mode) };
}

// Looks at the name alone, not at the disk. The suffix is what follows the last dot and case is
// ignored, so "Tool.1.2.DMG" matches.
bool hasInstallationExtension(const QString& path)
{
    return kInstallationExtensions.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

// The path of a folder or application entry; headings, leftovers and extension entries give an
// empty string. Callers that compare paths rely on that to pass over them.
QString pathOfEntry(const PreferencesSkipListView::Row& row)
{
    if (const auto* item = std::get_if<std::shared_ptr<SkipListItem>>(&row))
        return (*item)->path();
    return {};
}

} // namespace

// The table gets its columns and cell factories here but no data source yet, so it has no rows to
// ask for until loadDefaultInformation.
PreferencesSkipListView::PreferencesSkipListView(QWidget* parent)
    : NSViewWindowNotDraggable(parent)
    , m_tableViewSkipList(new Platform::TableView(this))
    , m_addButton(PreferencesParts::makeSquareButton(this, QStringLiteral("+")))
    , m_removeButton(PreferencesParts::makeSquareButton(this, QStringLiteral("\u2212")))
    , m_tableTitle(PreferencesParts::makeLabel(this, 13))
    , m_instructionInTableFooterTextField(PreferencesParts::makeLabel(this, 12, true))
{
    setObjectName(QStringLiteral("PreferencesSkipListView"));
    m_tableViewSkipList->setColumns({ { kMainCell, 1.0 } });
    m_tableViewSkipList->setRowHeight(kEntryRowHeight);
    // Removal works on a whole selection, and addPathesArrayToSkipList selects several new rows at
    // once, so one selected row would not do.
    m_tableViewSkipList->setAllowsMultipleSelection(true);
    m_tableViewSkipList->setBackgroundColor(Qt::white);
    QPalette palette = m_tableViewSkipList->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_tableViewSkipList->setPalette(palette);
    m_tableViewSkipList->registerViewFactory(kMainCell, [] { return new PrefsTableCellView; });
    m_tableViewSkipList->registerViewFactory(kGroupCell, [] { return new PrefsTableGroupCellView; });
    m_addButton->setObjectName(QStringLiteral("addToSkipListButton"));
    m_removeButton->setObjectName(QStringLiteral("removeFromSkipListButton"));
    connect(m_addButton, &QToolButton::clicked, this, [this] { onPreessAddButton(); });
    connect(m_removeButton, &QToolButton::clicked, this, [this] { onPressRemoveButton(); });
    layOut();
    awakeFromNib();
}

PreferencesSkipListView::~PreferencesSkipListView()
{
    // The registered callback captures this view; left in place, it would call updateData on a
    // destroyed object.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

void PreferencesSkipListView::layOut()
{
    PreferencesParts::layOutTableTab(
        *this, m_tableTitle, m_tableViewSkipList, m_addButton, m_removeButton, m_instructionInTableFooterTextField);
}

void PreferencesSkipListView::awakeFromNib()
{
    // Applications and installation files may be dropped on the tab.
    setAcceptDrops(true);
    m_tableViewSkipList->setGridColor(QColor());
    m_instructionInTableFooterTextField->setText(Texts::skipListTableFooterHint());
    m_tableTitle->setText(Texts::skipListTableTitle());
}

void PreferencesSkipListView::loadDefaultInformation()
{
    Platform::NotificationCenter::defaultCenter().addObserver(m_observerToken,
        AppNotification::SkipListChangedNotificationName(), [this](const Platform::Notification&) { updateData(); });
    // Set before the updateData below, which leaves out folders and applications while this
    // pointer is null.
    m_skipListManager = SkipListManager::shared();
    m_tableViewSkipList->setTableDataSource(this);
    m_tableViewSkipList->setTableDelegate(this);
    updateData();
}

void PreferencesSkipListView::appendSection(const QString& title)
{
    m_arrSkipList.emplace_back(Section { title });
}

// Rebuilds the rows from the managers in a fixed order: folders, applications, leftovers, then the
// extension groups. A list without entries gets no heading. Two folders and one application give
// five rows: heading 0, folders 1 and 2, heading 3, application 4. The rows hold shared pointers,
// so an entry stays valid in a copied row after its list has dropped it.
void PreferencesSkipListView::updateData()
{
    m_arrSkipList.clear();
    // Null until loadDefaultInformation, yet the preferences window calls updateData before that.
    if (m_skipListManager) {
        const auto folders = m_skipListManager->cachedFolders();
        if (!folders.isEmpty()) {
            appendSection(Texts::skipListTableSectionFoldersTitle());
            m_arrSkipList.insert(m_arrSkipList.end(), folders.begin(), folders.end());
        }
        const auto applications = m_skipListManager->cachedApplications();
        if (!applications.isEmpty()) {
            appendSection(Texts::skipListTableSectionApplicationsTitle());
            m_arrSkipList.insert(m_arrSkipList.end(), applications.begin(), applications.end());
        }
    }
    const auto leftovers = SkipLeftoversManager::shared()->skipItems();
    if (!leftovers.empty()) {
        appendSection(Texts::skipListTableSectionRemainsTitle());
        m_arrSkipList.insert(m_arrSkipList.end(), leftovers.begin(), leftovers.end());
    }
    if (const auto extensions = ExtManager::sharedManager()->skipList()) {
        for (const QString& group : extensions->groupIdentifiersWithItems()) {
            const auto items = extensions->itemsForGroupIdentifier(group);
            const QString name = AppModelLocalizable::extensionsGroupNameForType(
                ExtSkipList::convertGroupTypeFromGroupIdentifier(group));
            // A group whose type has no name to show is left out together with its items, as is
            // one that turns out to be empty.
            if (name.isEmpty() || !items || items->isEmpty())
                continue;
            appendSection(name);
            m_arrSkipList.insert(m_arrSkipList.end(), items->begin(), items->end());
        }
    }
    // The table is never empty.
    if (m_arrSkipList.empty())
        appendSection(Texts::skipListTableSectionApplicationsTitle());
    m_tableViewSkipList->reloadData();
    // Comes after the reload because it reads the table's selection, which belongs to the new rows
    // only from then on.
    updateRemoveButton();
}

// Closes a batch of changes: the stores are written first, then the rows are rebuilt. Adding and
// removing call it once per batch, not once per entry.
void PreferencesSkipListView::updateSettings()
{
    Platform::UserDefaults::standardUserDefaults().synchronize();
    SkipLeftoversManager::shared()->synchronize();
    updateData();
}

// A row out of range is no section. rowViewForRow depends on this when it asks about the row after
// the last one.
bool PreferencesSkipListView::isSectionRow(qsizetype row) const
{
    return row >= 0 && row < qsizetype(m_arrSkipList.size())
        && std::holds_alternative<Section>(m_arrSkipList[size_t(row)]);
}

qsizetype PreferencesSkipListView::numberOfRowsInTableView(Platform::TableView&)
{
    return qsizetype(m_arrSkipList.size());
}

bool PreferencesSkipListView::isGroupRow(Platform::TableView&, qsizetype row)
{
    return isSectionRow(row);
}

// Headings cannot be selected, so the remove button is enabled by real entries alone.
bool PreferencesSkipListView::shouldSelectRow(Platform::TableView&, qsizetype row)
{
    return row >= 0 && row < qsizetype(m_arrSkipList.size()) && !isSectionRow(row);
}

double PreferencesSkipListView::heightOfRow(Platform::TableView&, qsizetype row)
{
    return isSectionRow(row) ? kSectionRowHeight : kEntryRowHeight;
}

// Fills a cell for one entry. Returns null when the table hands back no cell of the expected
// class; a null name or icon simply leaves that part blank.
PrefsTableCellView* PreferencesSkipListView::createPrefsTableViewWithName(
    const QString& name, const QImage& icon, const QString& revealPath)
{
    auto* cell = qobject_cast<PrefsTableCellView*>(m_tableViewSkipList->makeViewWithIdentifier(kMainCell));
    if (!cell)
        return nullptr;
    cell->textField()->setText(name.isNull() ? QString() : name);
    // Only an entry with something at its place has a reveal button.
    cell->setRevealPath(!revealPath.isEmpty() && entryAt(revealPath).exists ? revealPath : QString());
    // Set even when there is no icon: a cell used before would otherwise keep the picture of its
    // former entry.
    cell->imageView()->setPixmap(icon.isNull() ? QPixmap() : QPixmap::fromImage(icon));
    return cell;
}

// Tells the kinds of rows apart by variant type. Headings, extension entries and leftovers are
// handled first; what falls through is taken as a folder or application, shown by its path. A new
// kind of entry needs its own branch, or it would arrive at the end with an empty path.
QWidget* PreferencesSkipListView::viewForTableColumn(Platform::TableView& table, const QString&, qsizetype row)
{
    if (row < 0 || row >= qsizetype(m_arrSkipList.size()))
        return nullptr;
    const Row& entry = m_arrSkipList[size_t(row)];
    if (const auto* section = std::get_if<Section>(&entry)) {
        auto* cell = qobject_cast<PrefsTableGroupCellView*>(table.makeViewWithIdentifier(kGroupCell));
        if (cell)
            cell->textField()->setText(section->title);
        return cell;
    }
    if (const auto* extension = std::get_if<std::shared_ptr<ExtSkipItem>>(&entry)) {
        // A null image is passed on as it is, since there is nothing to scale. Others keep their
        // proportions: 64 by 32 becomes 20 by 10.
        const QImage icon = (*extension)->icon();
        return createPrefsTableViewWithName((*extension)->displayName(),
            icon.isNull() ? icon : icon.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation),
            (*extension)->path());
    }
    // Leftovers pass an empty reveal path, so their cells have no reveal button.
    if (const auto* leftover = std::get_if<std::shared_ptr<SkipLeftoverItem>>(&entry))
        return createPrefsTableViewWithName((*leftover)->name(),
            Platform::Image::named(QStringLiteral("Icon_Remains_preferences")).image(QSizeF(kIconSide, kIconSide)),
            QString());
    const QString path = pathOfEntry(entry);
    return createPrefsTableViewWithName(path, Platform::WorkspaceIcons::iconImageForFile(path, kIconSide), path);
}

// Takes a row view the table already has under the identifier and creates one when there is none.
// A new view is given the identifier, under which later calls look for it.
Platform::TableRowView* PreferencesSkipListView::rowViewForRow(Platform::TableView& table, qsizetype row)
{
    if (isSectionRow(row)) {
        auto* rowView = qobject_cast<PrefsTableGroupRowView*>(table.makeViewWithIdentifier(kGroupRowIdentifier));
        if (!rowView) {
            rowView = new PrefsTableGroupRowView;
            Platform::OutlineView::setViewIdentifier(rowView, kGroupRowIdentifier);
        }
        return rowView;
    }
    auto* rowView = qobject_cast<PrefsTableRowView*>(table.makeViewWithIdentifier(kRowIdentifier));
    if (!rowView) {
        rowView = new PrefsTableRowView;
        Platform::OutlineView::setViewIdentifier(rowView, kRowIdentifier);
    }
    // Set on each call, as a reused view may still carry the flag of its former row. For the last
    // row, row + 1 lies past the end and counts as no section.
    rowView->setRowBeforeGroupRow(isSectionRow(row + 1));
    return rowView;
}

void PreferencesSkipListView::selectionDidChange(Platform::TableView&)
{
    updateRemoveButton();
}

void PreferencesSkipListView::updateRemoveButton()
{
    m_removeButton->setEnabled(!m_tableViewSkipList->selectedRows().isEmpty());
}

// Collects the entries and leaves the headings out, which shouldSelectRow does not allow either.
// With headings at 0 and 3 of five rows it selects 1, 2 and 4.
void PreferencesSkipListView::selectAllPressed()
{
    QList<qsizetype> entries;
    for (qsizetype row = 0; row < qsizetype(m_arrSkipList.size()); ++row) {
        if (!isSectionRow(row))
            entries << row;
    }
    m_tableViewSkipList->selectRowIndexes(entries);
}

void PreferencesSkipListView::deselectAllPressed()
{
    m_tableViewSkipList->deselectAll();
}

// The panel offers plain folders as well, which a drop on the tab refuses. Any answer but OK
// leaves the list unchanged.
void PreferencesSkipListView::onPreessAddButton()
{
    Platform::OpenPanel panel;
    panel.allowsMultipleSelection = true;
    panel.canChooseDirectories = true;
    panel.canChooseFiles = true;
    panel.allowedFileTypes
        = { QStringLiteral("app"), QStringLiteral("pkg"), QStringLiteral("dmg"), QStringLiteral("ipa") };
    panel.prompt = Texts::skipListAddButtonLabel();
    if (Platform::ModalRunner::shared()->runPanel(panel) == Platform::ModalRunner::ModalResponseOK)
        addPathesArrayToSkipList(panel.chosenPaths);
}

// Puts each path on the list for its kind: application bundles and folders go to the skip list
// manager, installation files to their extension group. Paths of no known kind are passed over. At
// the end the folders and applications just added are selected.
void PreferencesSkipListView::addPathesArrayToSkipList(const QStringList& given)
{
    // The skip lists compare paths as text: each is taken in its standard
    // form, so that "…/Tools/" and "…/Tools/../Tools" are the one folder.
    QStringList paths;
    for (const QString& path : given) {
        // Relative paths are dropped. cleanPath works on the text alone and does not resolve
        // links, so two names for one folder through a link stay two entries. Comparing the
        // cleaned form also drops repeats within the given list.
        if (QDir::isAbsolutePath(path) && !paths.contains(QDir::cleanPath(path)))
            paths << QDir::cleanPath(path);
    }
    if (!m_skipListManager || paths.isEmpty())
        return;
    // An entry for the same path is replaced, not doubled.
    for (const QString& path : paths)
        m_skipListManager->remove(path);
    // Null when no such group is found or it is of another class; installation files are then
    // skipped, while applications and folders are still added.
    const auto installations = std::dynamic_pointer_cast<ExtGroupWithSpotlightSearch>(
        ExtManager::sharedManager()->extGroups()->findGroupWithType(ExtGroupTypeInstallations, true));
    const auto manager = AppsListManager::GetInstance();
    QStringList remembered;
    for (const QString& path : paths) {
        const Entry entry = entryAt(path);
        // Checked before the plain folder case because an application bundle is a directory too,
        // and would otherwise be entered as a folder.
        if (entry.exists && entry.isDirectory && ApplicationDirectoryUtils::isApplicationAtPath(path)) {
            const int32_t type = BundleDepFileItem::GroupTypeByFileName(path);
            // A bundle without a group, or of a group that is not one for applications, is not
            // added; the check for -1 keeps that value from being passed on as a group.
            if (type == -1 || !BundleDepFileItem::IsAppInfoDepGroup(type))
                continue;
            m_skipListManager->addSkipListItem(SkipListItem::initWithPath(path, false));
            // Tells the list of applications about the new entry, so that the model follows the
            // skip list.
            manager->updateModelAfterAddToSkipListBundleWithPath(path);
            remembered << path;
        } else if (entry.exists && entry.isDirectory) {
            m_skipListManager->addSkipListItem(SkipListItem::initWithPath(path, true));
            manager->updateModelAfterAddToSkipListBundleWithPath(path);
            // Items found earlier that lie under the new folder leave the model as well; the new
            // entry alone would not take them out.
            for (const auto& item : AppDependencyItemGenerator::GetInstance().cachedItemsWithPathPrefix(path))
                item->removeFromModel();
            remembered << path;
        } else if (installations && hasInstallationExtension(path)) {
            // Not noted in remembered: the row of an installation file is an extension entry
            // without a path for the search below, so it could not be found.
            installations->addToSkipListItemWithPath(path);
        }
    }
    // Has to precede the search below, which needs the row numbers of the rebuilt list.
    updateSettings();
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < qsizetype(m_arrSkipList.size()); ++row) {
        // Rows without a path give an empty string, which never matches, as the remembered paths
        // are absolute. An entry is found only if its item returns the path in the cleaned form
        // used here.
        if (remembered.contains(pathOfEntry(m_arrSkipList[size_t(row)])))
            rows << row;
    }
    // With the focus on the table, the keyboard acts on the new entries at once.
    m_tableViewSkipList->setFocus();
    m_tableViewSkipList->selectRowIndexes(rows);
}

// Accepts applications and installation files that exist. Plain folders are refused here, although
// the add button takes them.
bool PreferencesSkipListView::isAllowedPathForDrag(const QString& path)
{
    if (!entryAt(path).exists)
        return false;
    return ApplicationDirectoryUtils::isApplicationAtPath(path) || hasInstallationExtension(path);
}

void PreferencesSkipListView::onPressRemoveButton()
{
    // The entries as selected now: the lists tell the table to rebuild as
    // each entry leaves them.
    std::vector<Row> entries;
    for (const qsizetype row : m_tableViewSkipList->selectedRows()) {
        // Guards against a selected row that the array no longer has.
        if (row >= 0 && row < qsizetype(m_arrSkipList.size()))
            entries.push_back(m_arrSkipList[size_t(row)]);
    }
    removeEntries(entries);
}

// Takes each entry off the list it came from, told by its variant type, and brings back what that
// list held out. Works on copied rows, not row numbers, since the array may be rebuilt during the
// loop.
void PreferencesSkipListView::removeEntries(const std::vector<Row>& entries)
{
    const auto manager = AppsListManager::GetInstance();
    // Paths are gathered in this operation during the loop and looked up together by
    // performAddAppsOperation at the end.
    const auto operation = manager->getAddAppsOpertion();
    const auto leftovers = SkipLeftoversManager::shared();
    for (const Row& entry : entries) {
        if (const auto* item = std::get_if<std::shared_ptr<SkipListItem>>(&entry)) {
            const QString path = (*item)->path();
            // An entry that has left the list in the meantime is neither queued nor removed again.
            if (m_skipListManager && m_skipListManager->contains(path)) {
                operation->addTaskForPath(path);
                m_skipListManager->remove(path);
            }
        } else if (const auto* leftover = std::get_if<std::shared_ptr<SkipLeftoverItem>>(&entry)) {
            // The leftover is stored under a unique identifier while the manager restores by
            // domain identifier, so the one is turned back into the other first.
            const auto identifier = DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(
                (*leftover)->identifier());
            manager->restoreFromSkipListLeftoverWithIdentifier(identifier);
            leftovers->removeItem(*leftover);
        } else if (const auto* extension = std::get_if<std::shared_ptr<ExtSkipItem>>(&entry)) {
            if (const auto skipList = ExtManager::sharedManager()->skipList())
                skipList->removeSkipItem(*extension);
        }
    }
    // One save and one rebuild for the whole batch, done before the lookup of the applications is
    // started.
    updateSettings();
    // The applications whose entries left are looked up and listed again.
    manager->performAddAppsOperation();
    m_tableViewSkipList->setFocus();
}

// Either delete key does the same as the minus button. The return keeps the key from the base
// class, which gets the remaining ones.
void PreferencesSkipListView::keyPressEvent(QKeyEvent* event)
{
    // The key the Mac names Delete, and the one named so on this keyboard.
    const unsigned short code = Platform::KeyCodes::macKeyCode(*event);
    if (code == Platform::KeyCodes::Delete || code == Platform::KeyCodes::ForwardDelete) {
        onPressRemoveButton();
        return;
    }
    NSViewWindowNotDraggable::keyPressEvent(event);
}

// Returns the local files of a drag. Null data or data without URLs gives an empty list, and a URL
// that is no local file, such as a web address, is left out.
QStringList PreferencesSkipListView::droppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

void PreferencesSkipListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag whose every file may go on the list is taken: what it
    // shows is what a drop does.
    const QStringList paths = droppedPaths(event->mimeData());
    // The check for an empty list is needed: all_of is true for no elements, so a drag of plain
    // text would otherwise be accepted.
    if (paths.isEmpty() || !std::all_of(paths.begin(), paths.end(), &isAllowedPathForDrag)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Qt sends move events only after the enter event was accepted, so the files are not checked again
// for each movement.
void PreferencesSkipListView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Accepts what dragEnterEvent let in, but checks each path once more, since a file may have gone
// in the meantime. Those that fail are dropped from the list and the rest is added; with none
// left, the drop is refused.
void PreferencesSkipListView::dropEvent(QDropEvent* event)
{
    QStringList paths = droppedPaths(event->mimeData());
    paths.removeIf([](const QString& path) { return !isAllowedPathForDrag(path); });
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Once the drag has ended.
    const QPointer<PreferencesSkipListView> self(this);
    // The paths are copied into the block, as the event and its data do not outlast this method.
    // The view may be destroyed before the block runs; the QPointer is null then and nothing is
    // added.
    Platform::DispatchQueue::main()->async([self, paths] {
        if (self)
            self->addPathesArrayToSkipList(paths);
    });
}
