#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class AppsGroupItem;
class ConcurrentSelectionAlertManager;
class GenericExtGroup;
class SpecificRemoveInfo;
class QWidget;

// What the applications list asks of the screen that hosts it (the
// applications screen): the screen state it shows, its bars, the right-hand
// pane, the shared-files questions and the review screen. Main thread only.
class AppsListVCHost {
public:
    virtual ~AppsListVCHost() = default;

    // 0 applications, 1 leftovers, 2 extensions; only the list changes it.
    virtual unsigned screenState() const = 0;
    virtual void setScreenState(unsigned state) = 0;
    virtual void onScreenStateUpdateFinished() { }
    virtual void onScanStarted() { }
    virtual void onScanFinished() { }
    // The extensions screen: the right-hand pane shows the extensions of a
    // group, or stops showing them.
    virtual void showAppDepExtensionsVC() { }
    virtual void removeAppDepExtensionsVC() { }
    // The group the extensions pane shows, chosen in the extension groups
    // list; none when there is no group.
    virtual void updateAppDepExtensionsVCWithGroup(const std::shared_ptr<GenericExtGroup>& group) { (void)group; }
    // The extensions pane selects every item of the group it shows, once the
    // group's confirmation allows it.
    virtual void selectAllItemsInExtensionsPane() { }
    // The bottom bar.
    virtual void updateRemoveStatus() { }
    virtual void tryToShowRecommendationsAfterSomeDelay() { }

    // The one gate of selections that may take shared files.
    virtual ConcurrentSelectionAlertManager* concurrentSelectionAlertManager() = 0;
    // A group whose common folder stays was selected.
    virtual void showFolderWillNotBeRemovedAlertForGroup(const std::shared_ptr<AppsGroupItem>& group) { (void)group; }
    // Asks for access to the home folder; the block learns whether it was
    // granted.
    virtual void requestUserFolderAccess(std::function<void(bool granted)> completion)
    {
        if (completion)
            completion(false);
    }
    // The preview panel of the paths: opened, or closed when it is open.
    virtual void toggleQuickLookForPaths(const QStringList& paths) { (void)paths; }
    // Opens the review-before-removal screen for the request.
    virtual void showSelectedFilesVCWithSpecificRemoveInfo(const std::shared_ptr<SpecificRemoveInfo>& info)
    {
        (void)info;
    }
};
