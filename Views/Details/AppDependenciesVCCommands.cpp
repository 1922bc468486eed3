// The commands on single rows of the related-files outline: reveal (with
// the alias and hidden-item alerts), the reveal buttons of the cells, the
// double click on an entry, the document search of a type, the preview and
// the context menu. Part of AppDependenciesVC, kept apart for its size.

#include "Views/Details/AppDependenciesVC.h"

#include "Core/HiddensManager.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/SimpleFileTreeItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppsList/AppItemSupportedFileType.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/KnowledgeBase/SkipListItem.h"
#include "Model/KnowledgeBase/SkipListManager.h"
#include "Network/PromoManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/AliasFile.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/LiteralTitle.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/UI/Widgets/FileInfoWindow.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Details/DependenciesTree.h"
#include "Views/Details/RevealInFinderHiddensAlertWC.h"
#include "Views/Dialogs/AppGroupHelpWC.h"
#include "Views/Dialogs/QuickLookController.h"
#include "Views/Dialogs/SpotlightWC.h"
#include "Views/Texts/AppDependenciesLocalizable.h"

#include <QCursor>
#include <QFileInfo>
#include <QMenu>

#include <sys/stat.h>

using Platform::LiteralTitle;
using Platform::OutlineItem;

namespace {

// The item exists as a folder, its own entry (a link is not followed).
bool isFolderNotFollowingLinks(const QString& path)
{
    // The call must both succeed and report a folder. A path that cannot be read gives false, so
    // the hidden-item alert then takes its wording for files.
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString lastPathComponent(const QString& path)
{
    // The part after the last slash: "/a/b/notes.txt" gives "notes.txt". It is used for the texts
    // of the alerts, which keep the extension.
    return QFileInfo(path).fileName();
}

// The file manager's name of the path without its extension, as the
// context menu names files.
QString fileNameByPath(const QString& path)
{
    // Only the last extension is dropped: "/a/com.x.y.plist" gives "com.x.y". The menu titles and
    // the web look-up both use this form.
    return QFileInfo(path).completeBaseName();
}

// Null for a null item, and also when the file found for the item is not a bundle, so callers need
// a single test on the result.
std::shared_ptr<BundleDepFileItem> foundBundleOf(const std::shared_ptr<AppDependencyItem>& item)
{
    return item ? std::dynamic_pointer_cast<BundleDepFileItem>(item->getDepFileItem()) : nullptr;
}

void reveal(const QString& path)
{
    // Nothing is checked here. Both callers have by now dealt with hidden items and aliases, so a
    // new caller should go through doRevealInFinderPath instead.
    Platform::URLOpener::shared()->activateFileViewerSelectingURLs({ QUrl::fromLocalFile(path) });
}

} // namespace

// ---- Reveal -------------------------------------------------------------------

void AppDependenciesVC::revealInFinderForSelectedItem(const OutlineItem& item)
{
    // The kind of row decides: a file is revealed, a login item brings up a help text, and an
    // entry inside a folder is revealed by its path. Groups, document types and an empty item
    // match neither test and do nothing.
    if (const auto file = item.as<AppDependencyItem>()) {
        if (file->getType() == AppDependencyItem::TypeFile)
            doRevealInFinderPath(file->getPath());
        else if (file->getType() == AppDependencyItem::TypeLoginItem)
            openLoginItemsPreferencesTab();
        // A Dock icon has nothing to show.
        return;
    }
    if (item.is<SimpleFileTreeItem>())
        doRevealInFinderPath(DependenciesTree::pathOf(item));
}

// The way in for every reveal by path. A plain item is shown at once or leads to the hidden-item
// alert; an alias takes its own route, because there the kind of its target decides which question
// is asked.
void AppDependenciesVC::doRevealInFinderPath(const QString& path)
{
    if (path.isEmpty() || !QUrl::fromLocalFile(path).isValid())
        return;
    const HiddensManager& hiddens = HiddensManager::sharedManager();
    if (!Platform::AliasFile::isAliasFile(path)) {
        // With hidden items shown by the file manager the item's own state no longer matters, so
        // it is asked for only when they are not shown.
        if (hiddens.isHiddensVisible() || !hiddens.isItemHidden(path))
            reveal(path);
        else
            showRevealInFinderHiddensAlertForItemPath(path);
        return;
    }
    revealWithAliasCheck(path);
}

// Three outcomes once the target is known: a hidden alias to a file gets the hidden-item alert, an
// alias to a folder gets the alias alert unless that was turned off, and the rest are revealed
// directly. In each case the path handed on is that of the alias, not of the target.
void AppDependenciesVC::revealWithAliasCheck(const QString& path)
{
    const QString target = Platform::AliasFile::resolve(path);
    // An alias whose target cannot be read shows nothing.
    if (target.isNull())
        return;
    const bool targetIsFolder = QFileInfo(target).isDir();
    const HiddensManager& hiddens = HiddensManager::sharedManager();
    // The hidden test is on the alias itself. The target only supplies whether it is a folder, and
    // a folder skips this branch whatever the alias's state.
    if (!targetIsFolder && hiddens.isItemHidden(path) && !hiddens.isHiddensVisible()) {
        showRevealInFinderHiddensAlertForItemPath(path);
        return;
    }
    // The setting counts for folder targets only; an alias to a file never brings up the alias
    // alert.
    if (!targetIsFolder || !NSUserDefaultsSettings::showRevealInFinderAliasAlert()) {
        reveal(path);
        return;
    }
    auto alert = ColoredAlert::ColoredAlertWithMessageText(AppDependenciesLocalizable::showInFinderAliasAlertTitle(),
        AppDependenciesLocalizable::showInFinderAliasAlertDefaultButtonTitle(), QString(), QString(),
        AppDependenciesLocalizable::showInFinderAliasAlertMessageForFileName(lastPathComponent(path)),
        [](Platform::Alert& alert) { alert.showsSuppressionButton = true; });
    // The path is captured by value, since the parameter is only a reference and may be gone when
    // the sheet is answered. The answer itself is ignored: the alert informs, and the reveal
    // follows it either way. Ticking the suppression box stops the alert for later aliases.
    alert->beginSheetModalForWindow(window(), [alert, path](long) {
        if (alert->suppressionButtonChecked)
            NSUserDefaultsSettings::setShowRevealInFinderAliasAlert(false);
        reveal(path);
    });
}

// A hidden folder can still be opened, so its alert offers a choice and may be turned off for
// good. A hidden file can only be explained: its alert has no cancel button, cannot be turned off,
// and its answer leads to nothing.
void AppDependenciesVC::showRevealInFinderHiddensAlertForItemPath(const QString& path)
{
    const bool isFolder = isFolderNotFollowingLinks(path);
    // At most one of these controllers exists at a time. The QPointer reads null if the last one
    // has already been destroyed, and deleting null does nothing.
    delete m_revealInFinderHiddensAlertWC;
    m_revealInFinderHiddensAlertWC = new RevealInFinderHiddensAlertWC(this);
    // Offered for folders only, matching the test below, which reads the setting for folders only.
    m_revealInFinderHiddensAlertWC->setShowSuppressionButton(isFolder);
    m_revealInFinderHiddensAlertWC->loadWindow();
    // With the alert turned off the folder opens straight away, as if the default button had been
    // pressed.
    if (isFolder && !NSUserDefaultsSettings::showRevealInFinderHiddensAlert()) {
        runHiddenFolderOpenAction(path);
        return;
    }
    const QString name = lastPathComponent(path);
    const QString title = isFolder ? AppDependenciesLocalizable::showInFinderHiddenItemAlertTitleForFolderName(name)
                                   : AppDependenciesLocalizable::showInFinderHiddenItemAlertTitleForFileName(name);
    const QString message = isFolder ? AppDependenciesLocalizable::showInFinderHiddenItemAlertMessageAboutFolder()
                                     : AppDependenciesLocalizable::showInFinderHiddenItemAlertMessageAboutFile();
    auto alert = ColoredAlert::ColoredAlertWithMessageText(title,
        AppDependenciesLocalizable::showInFinderHiddenItemAlertOkButtonTitle(),
        isFolder ? AppDependenciesLocalizable::showInFinderHiddenItemAlertCancelButtonTitle() : QString(), message);
    // The view belongs to the controller made above, which therefore has to be created and loaded
    // before the alert is built.
    alert->accessoryView = m_revealInFinderHiddensAlertWC->contentView();
    // The pane may be destroyed while the sheet is still open. The guarded pointer then reads null
    // and the answer is dropped.
    QPointer<AppDependenciesVC> self(this);
    alert->beginSheetModalForWindow(window(), [self, alert, path, isFolder](long response) {
        if (self && isFolder && response == Platform::Alert::DefaultReturn)
            self->runHiddenFolderOpenAction(path);
    });
}

void AppDependenciesVC::runHiddenFolderOpenAction(const QString& path)
{
    // The folder itself is opened: the file manager cannot select an item
    // it does not show.
    m_revealInFinderHiddensScriptExecuting = true;
    // While this call runs, the flag turns away revealInFinderButtonPressed and
    // openFolderButtonPressed, should either be reached from within it. It has to be cleared right
    // after, or both would stay without effect.
    Platform::URLOpener::shared()->openURL(QUrl::fromLocalFile(path));
    m_revealInFinderHiddensScriptExecuting = false;
}

void AppDependenciesVC::openLoginItemsPreferencesTab()
{
    // Placed ten pixels under the pointer: with the pointer at (200, 300) the position passed is
    // (200, 310).
    AppGroupHelpWC::showControllerAtPosition(
        QCursor::pos() + QPoint(0, 10), AppDependenciesLocalizable::openLoginItemsPreferenceTabAlertMessage());
}

void AppDependenciesVC::revealInFinder()
{
    revealInFinderForSelectedItem(selectedItem());
}

void AppDependenciesVC::revealInFinderButtonPressed()
{
    // Same as revealInFinder, except that it gives way while a hidden folder is being opened.
    if (!m_revealInFinderHiddensScriptExecuting)
        revealInFinderForSelectedItem(selectedItem());
}

void AppDependenciesVC::openFolderButtonPressed(QWidget* sender)
{
    if (m_revealInFinderHiddensScriptExecuting || !sender)
        return;
    // A second quick press is no second request.
    sender->setEnabled(false);
    // The cell may be destroyed during the pause, so the timer holds a guarded pointer and skips a
    // button that is gone.
    QPointer<QWidget> button(sender);
    // The pause is in milliseconds and the queue takes seconds. Dividing by 1000.0 keeps the
    // fraction: 1000 gives 1.0, and a pause of 1500 would give 1.5 rather than 1.
    Platform::DispatchQueue::main()->after(RevealButtonPause / 1000.0, [button] {
        if (button)
            button->setEnabled(true);
    });
    // The row is found from the button, not from the selection, because the button pressed may
    // stand in a row that is not the selected one.
    revealInFinderForSelectedItem(m_outlineViewDependencies->itemAtRow(m_outlineViewDependencies->rowForView(sender)));
}

void AppDependenciesVC::rowWasDoubleClicked()
{
    // Only entries inside a folder answer a double click; on files, groups and document types it
    // does nothing.
    const OutlineItem item = m_outlineViewDependencies->itemAtRow(m_outlineViewDependencies->clickedRow());
    if (item.is<SimpleFileTreeItem>())
        doRevealInFinderPath(DependenciesTree::pathOf(item));
}

void AppDependenciesVC::questionExtensionButtonPressed(QWidget* sender)
{
    const auto type = m_outlineViewDependencies->itemAtRow(m_outlineViewDependencies->rowForView(sender))
                          .as<AppItemSupportedFileType>();
    // The row may no longer be a document type, and a type without extensions leaves nothing to
    // search for.
    if (!type || type->getExtensions().isEmpty())
        return;
    // A button's bounds begin at its top left corner (controls are flipped).
    SpotlightWC::sharedController()->showControllerAtPosition(sender->mapToGlobal(QPoint(0, 0)), type->getExtensions());
}

// ---- Get Info and the context menu ------------------------------------------------

void AppDependenciesVC::getInfo()
{
    // Stricter than getInfoButtonPressed: this one also wants the key window, the focus on the
    // outline and an existing related file, while the menu's command only needs a path.
    if (hasSelectedDependency())
        Platform::FileInfoWindow::showInfoForPath(DependenciesTree::pathOf(selectedItem()));
}

void AppDependenciesVC::menuNeedsUpdate()
{
    // Cleared before anything else, so that a click off the rows leaves an empty menu and not the
    // commands of the row clicked before.
    m_contextMenu->clear();
    const OutlineItem item = m_outlineViewDependencies->itemAtRow(m_outlineViewDependencies->clickedRow());
    // The commands act on the selected row: the clicked file becomes it.
    if (item.is<AppDependencyItem>() || item.is<SimpleFileTreeItem>())
        m_outlineViewDependencies->selectRow(m_outlineViewDependencies->clickedRow());
    fillContextMenuForItem(item);
}

// Three shapes of menu: an entry gets the viewing commands alone; a bundle gets launch, viewing,
// look-up and skip list; any other related file gets select or deselect, then the viewing commands
// if it is a file on disk. The actions carry no item: each reads the selected row when it is
// triggered, which is why menuNeedsUpdate selects the clicked row first.
void AppDependenciesVC::fillContextMenuForItem(const OutlineItem& item)
{
    QMenu& menu = *m_contextMenu;
    // Taking the menu by reference is fine here, because this helper is called only before the
    // function returns. The actions it adds capture just the controller.
    const auto addRevealInfoAndQuickLook = [this, &menu] {
        menu.addAction(LiteralTitle::forQt(AppDependenciesLocalizable::revealItem()), this,
            [this] { revealInFinderButtonPressed(); });
        menu.addAction(
            LiteralTitle::forQt(AppDependenciesLocalizable::getInfoOfItem()), this, [this] { getInfoButtonPressed(); });
        menu.addAction(LiteralTitle::forQt(AppDependenciesLocalizable::quickLookItem()), this,
            [this] { quickLookButtonPressed(); });
    };
    if (item.is<SimpleFileTreeItem>()) {
        addRevealInfoAndQuickLook();
        return;
    }
    const auto file = item.as<AppDependencyItem>();
    if (!file)
        return;
    const QString name = fileNameByPath(file->getPath());
    // This branch returns before the select command is added, so a bundle's menu has no way to
    // select or deselect it.
    if (file->getDepFileItem() && file->getDepFileItem()->isBundleDepItem()) {
        menu.addAction(
            LiteralTitle::forQt(AppDependenciesLocalizable::launch(name)), this, [this] { launchSelectedApp(); });
        addRevealInfoAndQuickLook();
        menu.addAction(LiteralTitle::forQt(AppDependenciesLocalizable::lookUp(name)), this, [this] { lookUpApp(); });
        menu.addSeparator();
        menu.addAction(LiteralTitle::forQt(AppDependenciesLocalizable::addToSkipList(name)), this,
            [this] { moveToSkipListClickedRow(); });
        return;
    }
    // The title is right for the state at this moment. The menu is filled anew each time it is
    // needed, so a later change cannot leave the wrong command in it.
    if (file->isSelectedForRemove())
        menu.addAction(
            LiteralTitle::forQt(AppDependenciesLocalizable::deselectItem()), this, [this] { deselectClickedRow(); });
    else
        menu.addAction(
            LiteralTitle::forQt(AppDependenciesLocalizable::selectItem()), this, [this] { selectClickedRow(); });
    // Login items and Dock icons stop here with the select command alone; the commands below need
    // a file to show.
    if (file->getType() != AppDependencyItem::TypeFile)
        return;
    menu.addSeparator();
    addRevealInfoAndQuickLook();
}

void AppDependenciesVC::tryForDependencyItem(bool selected)
{
    // Sets the state on the model directly, without the question about shared files that the alert
    // manager asks. Despite the callers' names the selected row is used, and with any other kind
    // of row selected nothing happens.
    if (const auto file = selectedItem().as<AppDependencyItem>())
        file->setSelection(selected);
}

void AppDependenciesVC::selectClickedRow()
{
    tryForDependencyItem(true);
}

void AppDependenciesVC::deselectClickedRow()
{
    tryForDependencyItem(false);
}

void AppDependenciesVC::launchSelectedApp()
{
    // Does nothing unless the selected row is a bundle.
    if (const auto bundle = foundBundleOf(selectedItem().as<AppDependencyItem>()))
        bundle->performLaunchAction();
}

void AppDependenciesVC::getInfoButtonPressed()
{
    const QString path = DependenciesTree::pathOf(selectedItem());
    if (!path.isEmpty())
        Platform::FileInfoWindow::showInfoForPath(path);
}

void AppDependenciesVC::quickLookButtonPressed()
{
    const QString path = DependenciesTree::pathOf(selectedItem());
    if (path.isEmpty())
        return;
    // The panel's items are set before it is shown, so that it opens on this file.
    QuickLookController::sharedQuickLookController()->setFileItemsByPaths({ path });
    QuickLookController::showPreviewPanel();
}

void AppDependenciesVC::lookUpApp()
{
    const QString path = DependenciesTree::pathOf(selectedItem());
    // The search text is the bare name: "/Applications/Some App.app" is looked up as "Some App".
    if (!path.isEmpty())
        PromoManager::GetInstance()->openGoogleWithSearchRequest(fileNameByPath(path));
}

void AppDependenciesVC::moveToSkipListClickedRow()
{
    // Taken as a copy before the model changes. The update below may rebuild the outline and move
    // the selection, and the skip list still needs this path afterwards.
    const QString path = DependenciesTree::pathOf(selectedItem());
    if (path.isEmpty())
        return;
    // The lists let the bundle go before the skip list names it.
    AppsListManager::GetInstance()->updateModelAfterAddToSkipListBundleWithPath(path);
    SkipListManager::shared()->addSkipListItem(SkipListItem::initWithPath(path, false));
}
