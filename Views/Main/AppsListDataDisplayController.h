#pragma once

#include "Views/Main/AppsListOutlineView.h"

#include "Platform/UI/Widgets/OutlineViewDelegate.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class AppsContainer;
class AppsListContentPresenter;
class AppsListDataDisplayController;
class AppsListEntry;
class AppsListItem;
class AppsListOutlineView;
class AppsListVC;
class QWidget;

class AppsListDataDisplayControllerDelegate {
public:
    virtual ~AppsListDataDisplayControllerDelegate() = default;
    // The action of every row's check box; the sender is the check box.
    virtual void checkboxPressed(QWidget* sender) = 0;
    virtual AppsListVC* applicationsListViewController() = 0;
    virtual void onOutlineViewSelectionDidChange(AppsListDataDisplayController* controller) = 0;
    virtual void onOutlineViewSelectionIsChanging(AppsListDataDisplayController* controller) = 0;
};

// The data source and delegate of the applications outline: it shows the
// tree a content presenter built, hands out the cells and row views (reused
// by identifier), fixes the row heights, keeps the expanded state in the
// items, forwards selection changes, and finds, selects and scrolls to
// items. Main thread only.
class AppsListDataDisplayController : public Platform::OutlineViewDataSource, public Platform::OutlineViewDelegate {
public:
    using Item = std::shared_ptr<AppsListItem>;

    static constexpr double SectionRowHeight = 30.0;
    static constexpr double ItemRowHeight = 62.0;

    AppsListDataDisplayController(AppsListDataDisplayControllerDelegate* delegate, AppsListOutlineView* outlineView);
    ~AppsListDataDisplayController() override;

    AppsListOutlineView* outlineView() const { return m_outlineView; }
    const Item& rootItem() const { return m_rootItem; }

    void showDataOfPresenter(const AppsListContentPresenter& presenter);
    // The views a first reload takes for the rows the outline's height
    // holds (with the margin rows below them), in the order to make them:
    // each application's cell and row view.
    QStringList viewsOfFirstRows() const;
    // Those views into the outline's pool, hidden until rows take them, one
    // a turn while stillWanted holds (the outline's makeViewsAhead).
    void makeViewsAhead(const QStringList& identifiers, std::function<bool()> stillWanted);
    // Redraws the rows on screen but the selected one; makes no row views.
    void reloadUnselectedRowViews();
    bool isAllSelected() const;
    bool isAllDeselected() const;
    void showItem(const Item& item);
    void selectItem(const Item& item);
    void selectAndShowItem(const Item& item);
    void selectAndShowAtTopItem(const Item& item);
    bool selectAndShowItemWithDependencyPath(const QString& path);
    // Every node below the root, depth first, a node before its children.
    void iterateAppsListItemsWithBlock(const std::function<void(const Item& item, bool& stop)>& block) const;
    void iterateChildrenOfAppsListItem(
        const Item& item, const std::function<void(const Item&, bool&)>& block, bool& stop) const;
    void iterateAllAppsContainersWithBlock(
        const std::function<void(const std::shared_ptr<AppsListEntry>& item, bool& stop)>& block) const;
    bool isApplicationsListEmpty() const;
    // The very object is a node of the tree.
    bool applicationsListContainsItem(const Item& item) const;
    qsizetype clickedRowIndex() const;
    qsizetype selectedRowIndex() const;
    std::shared_ptr<AppsListEntry> appItemAtRowIndex(qsizetype row) const;
    qsizetype rowForItem(const Item& item) const;

    static Platform::OutlineItem outlineItemOf(const Item& item);
    static Item itemOf(const Platform::OutlineItem& item);

    // OutlineViewDataSource
    qsizetype numberOfChildrenOfItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    Platform::OutlineItem childOfItem(
        Platform::OutlineView& outline, qsizetype index, const Platform::OutlineItem& item) override;
    bool isItemExpandable(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;

    // OutlineViewDelegate
    QWidget* viewForTableColumn(
        Platform::OutlineView& outline, const QString& columnIdentifier, const Platform::OutlineItem& item) override;
    Platform::TableRowView* rowViewForItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    double heightOfRowByItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    bool isGroupItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    bool shouldSelectItem(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    void itemDidExpand(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    void itemDidCollapse(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    void selectionIsChanging(Platform::OutlineView& outline) override;
    void selectionDidChange(Platform::OutlineView& outline) override;

private:
    void registerViews();
    QWidget* makeGroupCell(const QString& title);
    QWidget* makeApplicationCell(const std::shared_ptr<AppsListEntry>& item);
    QList<Platform::OutlineItem> rememberedExpandedItems() const;
    void selectRowAlone(qsizetype row, bool show, bool atTop);

    AppsListDataDisplayControllerDelegate* m_delegate;
    QPointer<AppsListOutlineView> m_outlineView;
    Item m_rootItem;
};
