#pragma once

#include <QObject>
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

class QAction;

class QMenu;

class AppsListSortMenuControllerDelegate {
public:
    virtual ~AppsListSortMenuControllerDelegate() = default;
    // The shown list's display sort (AppsListDisplaySort).
    virtual int currentSortTypeForSortMenu() = 0;
    virtual void onSortMenuControllerChangedSortType(int sortType) = 0;
    virtual bool canSortByNewest() = 0;
};

// The sort button above the applications list: its title says the order,
// its menu chooses one. The order itself belongs to the shown list.
class AppsListSortController : public QObject {
    Q_OBJECT
public:
    AppsListSortController(
        AppsListSortMenuControllerDelegate* delegate, QAbstractButton* sortButton, QLabel* imageView);
    ~AppsListSortController() override;

    QMenu* sortMenu() const { return m_sortMenu; }
    QAction* newestSortMenuItem() const { return m_newestSortMenuItem; }

    // Built on the first opening; opens under the button.
    void showSortMenuRelativeToButton(QAbstractButton* button);
    void updateSortButtonTitle();
    // Builds the menu when it is not built yet.
    void buildSortMenu();
    // Check marks and the Newest item's visibility, as before an opening.
    void validateMenu();
    void tryToSetSortType(int sortType);

    static QString sortButtonTitleForSort(int sortType);
    static QString localizedMenuItemNameOfSort(int sortType);

private:
    QAction* addSortItem(int sortType);

    AppsListSortMenuControllerDelegate* m_delegate;
    QPointer<QAbstractButton> m_sortButton;
    QPointer<QLabel> m_sortButtonImageView;
    QMenu* m_sortMenu = nullptr;
    QAction* m_newestSortMenuItem = nullptr;
    QAction* m_newestSortMenuItemSeparator = nullptr;
};
