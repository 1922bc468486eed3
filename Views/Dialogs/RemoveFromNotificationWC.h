#pragma once

#include "Views/Details/SelectedFilesVCPresenterController.h"
#include "Views/Main/RemoveFromNotificationWindow.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AppsListEntry;
class CloseAlertForRemoveFromNotificationWC;
class FastRemoveItem;
class HoverImageTracker;
class QToolButton;
class QWidget;
class RemoveFromNotificationInfoData;
class SelectedFilesVC;

// The window that reviews a removal requested from the helper's panel: the
// review-before-removal screen in a window of its own, fed with the paths
// of the helper's messages and the related files still present of the
// applications and leftovers behind them. It is the review's presenter:
// always ready, without an applications screen, and closing the review
// closes the window. Closing it returns to the main window when that is
// open; otherwise it asks whether to scan all applications, unless the
// user chose not to be asked, and ends the program. Main thread only.
class RemoveFromNotificationWC : public RemoveFromNotificationWindow,
                                 public SelectedFilesVCPresenterController,
                                 public std::enable_shared_from_this<RemoveFromNotificationWC> {
public:
    static std::shared_ptr<RemoveFromNotificationWC> create();
    RemoveFromNotificationWC();
    ~RemoveFromNotificationWC() override;

    void addPathsForRemove(const std::vector<std::shared_ptr<PathForRemove>>& paths) override;
    void addAppItemsForRemove(const std::vector<std::shared_ptr<AppsListEntry>>& items) override;
    void makeKeyAndShow();
    // Back to the main window, or the question before the program ends;
    // the block runs once the window is gone without the program ending.
    void closeWindow(std::function<void()> closed = {});
    // Closes through the review's own rules first; the block is not called.
    void closeWithOkBlock(const std::function<void()>& block) override;
    bool isFirstResponderAndHasSelectedItem() const override;
    void setMenuBarMaker(MenuBarMaker maker) override;
    void minimizerButtonHandler() override;
    // In and out of full screen; with Option held outside it, zoom.
    void fullScreenButtonHandler() override;
    // The title bar's red, yellow and green buttons, and the green one's
    // hover images; refreshed on modifier-key and full-screen changes.
    QToolButton* quitButton() const;
    QToolButton* minimizeButton() const;
    QToolButton* fullScreenButton() const;
    HoverImageTracker* fullScreenButtonTracking() const;
    void refreshTitleBarButtons();

    // A review that is removing asks its close question; while the window
    // shows a question already, it comes forward and that is answered first.
    void closeBeforeTermination(std::function<void(bool mayEnd)> answer) override;

    void processCloseActionWithCompletion(std::function<void()> completion) override;
    ApplicationsVC* controller() const override { return nullptr; }
    bool isReadyToWork() const override { return true; }
    // What arrived while the try ran is reviewed now, with what it left.
    void onReviewTryEnded() override;
    // An application named in the Trash that is installed again (put back,
    // say) keeps its related files: they leave the request, and a fresh
    // review of what is left stands in place of the one that was to remove
    // them.
    bool replaceReviewBeforeTry() override;

    QWidget* window() const override;
    SelectedFilesVC* removeDialogVC() const;
    const std::shared_ptr<RemoveFromNotificationInfoData>& removeData() const { return m_removeData; }

private:
    class Window;

    // An application a message names at a path of it, and the related
    // files of it that this brought into the request.
    struct NamedApplication {
        std::shared_ptr<AppsListEntry> item;
        QString path;
        std::vector<std::shared_ptr<FastRemoveItem>> files;
    };

    // The related files still present of the application, into the
    // request; answers those added.
    std::vector<std::shared_ptr<FastRemoveItem>> addRelatedFilesOf(const AppsListEntry& item);
    // Takes the related files of the named applications of which another
    // copy is installed now out of the request; true when any went.
    bool withdrawFilesOfApplicationsInstalledAgain();
    // A review of what the collector holds now, in place of one that is
    // not removing; false when the review removes and stays.
    bool showFreshReview();
    // The same, with no try running.
    void putFreshReview();
    void releaseByDelegate();
    void giveMenuBar();

    std::shared_ptr<RemoveFromNotificationInfoData> m_removeData;
    std::vector<NamedApplication> m_namedApplications;
    // A message came while the review removed and waits for the try's end.
    bool m_requestGrewDuringTry = false;
    QPointer<Window> m_window;
    // The close sheet, made with the window.
    std::shared_ptr<CloseAlertForRemoveFromNotificationWC> m_pCloseAlertWC;
    MenuBarMaker m_menuBarMaker;
    QPointer<SelectedFilesVC> m_removeDialogVC;
};
