#pragma once

#include "Platform/UI/OutlineItem.h"
#include "Platform/UI/Widgets/OutlineViewDelegate.h"
#include "Views/Details/AppDependenceCellViewCheckboxHandler.h"
#include "Views/Details/AppDependenceHeaderCellViewCheckboxHandler.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AppDependenciesInnerView;
class AppDependenciesList;
class AppsContainer;
class DependenciesImageView;
class AppDependenciesView;
class AppInfoBarVC;
class ApplicationsVC;
class AppsListEntry;
class ConcurrentSelectionAlertManager;
class CustomButton;
class CustomOutlineView;
class QLabel;
class QMenu;
class QTimer;
class RevealInFinderHiddensAlertWC;
class ValueTracker;

namespace Platform {
class Button;
class Notification;
} // namespace Platform

// The right-hand pane for the one application or leftover selected in the
// list: every related file of the item in an outline grouped by kind (the
// groups in type order, the document types last), each folder with the
// entries found in it; selection of single files, of groups, of everything
// and of the service files only; the commands on single rows (reveal, Get
// Info, launch, web look-up, skip list). Above the outline stands a row of
// buttons, below it the item's information bar. Selections go through the
// models (and the applications screen's questions about shared files); the
// outline follows the models through their listeners. Main thread only.
class AppDependenciesVC : public QWidget,
                          public Platform::OutlineViewDataSource,
                          public Platform::OutlineViewDelegate,
                          public AppDependenceHeaderCellViewCheckboxHandler,
                          public AppDependenceCellViewCheckboxHandler {
    Q_OBJECT
public:
    static constexpr int TopBandHeight = 33;
    static constexpr int InfoBarHeight = 30;
    // Row heights by kind of row.
    static constexpr double GroupRowHeight = 30;
    static constexpr double FileRowHeight = 44;
    static constexpr double EntryRowHeight = 20;
    static constexpr double DocumentTypeRowHeight = 38;
    // The reveal button of a cell stays off this long after a press.
    static constexpr int RevealButtonPause = 1000;

    explicit AppDependenciesVC(QWidget* parent = nullptr);
    ~AppDependenciesVC() override;

    // Program-wide column trackers of the file cells: the widest size
    // label, and the distance of the reveal buttons from the right edge.
    static const std::shared_ptr<ValueTracker>& sizeLabelMaxWidthTracker();
    static const std::shared_ptr<ValueTracker>& openButtonTrailingToCellTracker();

    // Shows an item (none for none) and sets every button; the filter state
    // is not used.
    void setSelectedAppItem(const std::shared_ptr<AppsListEntry>& item, int filterState, bool isLeftover);
    const std::shared_ptr<AppsListEntry>& selectedAppItem() const { return m_selectedAppItem; }
    void setController(ApplicationsVC* controller);
    ApplicationsVC* controller() const;

    CustomOutlineView* outlineView() const { return m_outlineViewDependencies; }
    // Views of rows are still to be made ahead (see startMakingViewsAhead).
    bool isMakingViewsAheadForTesting() const;
    AppInfoBarVC* appInfoBarVC() const { return m_appInfoBarVC; }
    Platform::Button* selectAllCheckbox() const { return m_selectAllCheckbox; }
    CustomButton* completeRemovalButton() const { return m_btnCompleteRemoval; }
    CustomButton* applicationResetButton() const { return m_btnApplicationReset; }
    CustomButton* backToScanResultsButton() const { return m_btnBackToScanResults; }
    DependenciesImageView* completeRemovalImage() const { return m_imgCompleteRemoval; }
    DependenciesImageView* applicationResetImage() const { return m_imgApplicationReset; }
    AppDependenciesInnerView* innerView() const { return m_innerView; }
    QMenu* contextMenu() const { return m_contextMenu; }
    RevealInFinderHiddensAlertWC* revealInFinderHiddensAlertWC() const;
    bool isRevealInFinderHiddensScriptExecuting() const { return m_revealInFinderHiddensScriptExecuting; }

    // The applications screen's gate of selections that take shared files;
    // none without a screen, and then nothing is selected through it.
    ConcurrentSelectionAlertManager* alertManager() const;

    // The window is the key window, the outline has the focus and the
    // selected row is a related file that exists (links not followed).
    bool hasSelectedDependency() const;

    // Actions of the buttons.
    void completeRemovalButtonPressed();
    void onSelectAllCheckboxWasPressed() { completeRemovalButtonPressed(); }
    void applicationResetButtonPressed();
    void backToScanResults();
    void expandButtonPressed(QWidget* sender);
    void updateTopButtons();
    void reloadContent();
    void makeOutlineViewActive();

    void checkboxPressedForDepItem(QWidget* sender) override;
    void checkboxPressedForFolderItem(QWidget* sender) override;

    // Commands on rows.
    void revealInFinderForSelectedItem(const Platform::OutlineItem& item);
    void doRevealInFinderPath(const QString& path);
    void showRevealInFinderHiddensAlertForItemPath(const QString& path);
    void openLoginItemsPreferencesTab();
    void revealInFinder();
    void revealInFinderButtonPressed();
    void openFolderButtonPressed(QWidget* sender);
    void rowWasDoubleClicked();
    void questionExtensionButtonPressed(QWidget* sender);
    void getInfo();
    void selectClickedRow();
    void deselectClickedRow();
    void launchSelectedApp();
    void getInfoButtonPressed();
    // Previews the selected file or entry in the preview panel.
    void quickLookButtonPressed();
    void lookUpApp();
    void moveToSkipListClickedRow();
    // Rebuilds the context menu for the clicked row (empty off the items).
    void menuNeedsUpdate();

    // The outline's data source and delegate.
    qsizetype numberOfChildrenOfItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    Platform::OutlineItem childOfItem(
        Platform::OutlineView& outline, qsizetype index, const Platform::OutlineItem& item) override;
    bool isItemExpandable(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    QWidget* viewForTableColumn(
        Platform::OutlineView& outline, const QString& columnIdentifier, const Platform::OutlineItem& item) override;
    Platform::TableRowView* rowViewForItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    double heightOfRowByItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    bool isGroupItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    bool shouldSelectItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    bool shouldExpandItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    bool shouldCollapseItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    void selectionDidChange(Platform::OutlineView& outline) override;
    void didAddRowView(Platform::OutlineView& outline, Platform::TableRowView& rowView, qsizetype row) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Listener;
    friend class Listener;

    void awakeFromNib();
    void buildTopButtons();
    void buildOutline();
    void observeNotifications();
    void setSelectedAppItem(const std::shared_ptr<AppsListEntry>& item);
    void listenTo(const std::shared_ptr<AppsListEntry>& item);
    void calculateSizesFirst(const std::shared_ptr<AppsListEntry>& item);
    void repositionAllSubviews();
    void layoutTopBand();
    void reloadContentExpandingEverything();
    void selectLastSelectedItem();
    void setItemSelection(const Platform::OutlineItem& item, bool toggle);
    void setButtonEnabled(CustomButton& button, DependenciesImageView& image, bool enabled);
    void updateRowFlags(Platform::TableRowView& rowView, qsizetype row);
    void setExpandButtonStateOfItem(const Platform::OutlineItem& item, bool expanded);
    bool isActiveOutline() const;
    bool isScanning() const;
    Platform::OutlineItem selectedItem() const;
    QList<Platform::OutlineItem> rootItems() const;
    QString pathOfItem(const Platform::OutlineItem& item) const;

    // Notifications.
    void onContainerDataChanged();
    void keyPressed(const Platform::Notification& notification);
    void onAppDidBecomeActive();
    void onAppItemDependenciesChanged(const std::shared_ptr<AppsContainer>& item);
    void onListSelectionDidChange(const std::shared_ptr<AppDependenciesList>& list);

    // After a scan, while no application's files show: the views of a
    // screenful of group and file rows are made, one on each turn.
    void startMakingViewsAhead();

    void fillContextMenuForItem(const Platform::OutlineItem& item);
    void tryForDependencyItem(bool selected);
    void runHiddenFolderOpenAction(const QString& path);
    void revealWithAliasCheck(const QString& path);

    AppDependenciesView* m_view = nullptr;
    CustomButton* m_btnBackToScanResults = nullptr;
    AppDependenciesInnerView* m_innerView = nullptr;
    CustomButton* m_btnCompleteRemoval = nullptr;
    DependenciesImageView* m_imgCompleteRemoval = nullptr;
    CustomButton* m_btnApplicationReset = nullptr;
    DependenciesImageView* m_imgApplicationReset = nullptr;
    CustomOutlineView* m_outlineViewDependencies = nullptr;
    // Kept (with its object) across items, so that a file shared by the
    // next item is found selected again.
    Platform::OutlineItem m_lastSelectedItem;
    // Set while the controller itself reloads, so that the outline's moving
    // selection does not replace the remembered item.
    bool m_isReloading = false;
    QMenu* m_contextMenu = nullptr;
    QPointer<RevealInFinderHiddensAlertWC> m_revealInFinderHiddensAlertWC;
    bool m_revealInFinderHiddensScriptExecuting = false;
    std::shared_ptr<AppsListEntry> m_selectedAppItem;
    QPointer<ApplicationsVC> m_controller;
    Platform::Button* m_selectAllCheckbox = nullptr;
    AppInfoBarVC* m_appInfoBarVC = nullptr;
    bool m_awakeFromNibInitially = true;
    std::shared_ptr<Listener> m_listener;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
