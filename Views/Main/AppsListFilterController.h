#pragma once

#include <QObject>
#include <QAbstractButton>
#include <QPointer>

class AppsListVC;

class QMenu;

class AppsListFilterControllerDelegate {
public:
    virtual ~AppsListFilterControllerDelegate() = default;
    virtual AppsListVC* applicationsListViewController() = 0;
    virtual int currentFilterStateForFilterController() = 0;
    virtual void onFilterControllerChangedFilterState(int filterState) = 0;
    virtual bool isSomeItemsSelectedForRemove() = 0;
};

// The filter button above the applications list: its title names the
// filter in force, its menu (rebuilt at every opening) chooses one. The
// filter itself belongs to the list controller, per screen.
class AppsListFilterController : public QObject {
    Q_OBJECT
public:
    AppsListFilterController(AppsListFilterControllerDelegate* delegate, QAbstractButton* filterButton);
    ~AppsListFilterController() override;

    QMenu* filterMenu() const { return m_filterMenu; }

    void updateFilterButtonTitle();
    QString localizedNameOfFilter(int filterState) const;
    // The main window's filter commands and the list's own choices.
    void setFilterState(int filterState);
    void filterAllPressed() { setCurrentCategoryFilterState(0); }
    void filterLargeAndOldPressed() { setCurrentCategoryFilterState(1); }
    void filterSelectedPressed() { setCurrentCategoryFilterState(2); }
    void setCurrentCategoryFilterState(int filterState);
    // Rebuilds the menu and opens it under the button.
    void showContextMenu();
    void rebuildMenu();

private:
    AppsListFilterControllerDelegate* m_delegate;
    QPointer<QAbstractButton> m_filterButton;
    QMenu* m_filterMenu;
};
