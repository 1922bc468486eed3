#pragma once

#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Details/ScanResultInfoViewController.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class AppsList;
class AppsListEntry;
class AppsListListener;
class ApplicationsVC;
class QButtonGroup;
class QLabel;
class QListWidget;
class QToolButton;

// The left half of the applications screen, in its first form: the switch
// between the applications and the leftovers ("Remains"), the count of the
// list shown, and the list itself, name by name with icon and size, as the
// applications list manager has them. It starts the first scan when it is
// first displayed, follows the scans, tells the applications screen what is
// selected, and answers the scan-results summary's tiles. Main thread only.
class AppsListVC : public QWidget, public ScanResultInfoViewDelegate {
    Q_OBJECT

public:
    using Completion = std::function<void(bool)>;
    static constexpr int kSwitchHeight = 59;
    static constexpr int kSearchBarHeight = 29;

    explicit AppsListVC(ApplicationsVC* applicationsVC, QWidget* parent = nullptr);
    ~AppsListVC() override;

    bool isApplicationsOnScreen() const;
    bool isLeftoversOnScreen() const;
    bool isExtensionsOnScreen() const;
    std::shared_ptr<AppsList> currentAppList() const;

    // The guidance text of the empty-selection pane.
    QString buildRightPanelDescriptionLabel() const;
    // The list shows nothing while the underlying list has items and the
    // search field holds text (there is no search field yet).
    bool hasntResultsForNonEmptySearchQuery() const { return false; }
    QString searchText() const { return {}; }

    void showScreenState(unsigned state, Completion completion = {});
    void onScanResultInfoViewSelectedForShowScreenState(unsigned screenState) override;
    int filterState() const { return 0; }
    void setFilterState(int state);
    std::shared_ptr<AppsListEntry> selectedAppItem() const { return m_selectedItem; }
    void selectAppItem(const std::shared_ptr<AppsListEntry>& item);
    void deselectAllItems();
    void tryToSelectAllApplicationsAfterCleaning();
    bool isAppsExists() const;
    // The items shown, in order.
    const std::vector<std::shared_ptr<AppsListEntry>>& shownItems() const { return m_shownItems; }
    QListWidget* outlineView() const { return m_list; }
    // The switch between the lists above them.
    CategorySwitchInterface* activeSwitch() const { return m_switch.get(); }

    // Rebuilds the list from the model now.
    void updateTableView();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onPrepareForRescan();
    void onScanFinished();
    void onListChanged();
    void onRowChanged(int row);
    void reloadRows();
    void updateCountLabel();

    QPointer<ApplicationsVC> m_applicationsVC;
    QWidget* m_switchView;
    QToolButton* m_applicationsTab;
    QToolButton* m_remainsTab;
    QToolButton* m_extensionsTab;
    QButtonGroup* m_tabs;
    QLabel* m_countLabel;
    QListWidget* m_list;
    std::vector<std::shared_ptr<AppsListEntry>> m_shownItems;
    std::shared_ptr<AppsListEntry> m_selectedItem;
    std::unique_ptr<CategorySwitchInterface> m_switch;
    std::shared_ptr<AppsListListener> m_listListener;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
    QElapsedTimer m_lastTableUpdate;
    QTimer m_pendingUpdate;
    bool m_scanStarted = false;
    bool m_updatingRows = false;
};
