#pragma once

#include "Views/Details/FullDiskAccessCellView.h"

#include "Platform/UI/OutlineItem.h"
#include "Platform/UI/Widgets/OutlineViewDelegate.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class AppDepExtensionsCellView;
class BackView;
class CustomButton;
class CustomOutlineView;
class ExtensionDependencyItem;
class GenericExtGroup;
class GenericExtItem;
class ItemsSection;
class QLabel;
class QMenu;
class SelectionAccess;
class ValueTracker;

namespace Platform {
class Button;
class Notification;
} // namespace Platform

// The right-hand pane of the extensions screen: the items of the one
// extension group chosen in the groups list, sorted and cut into titled
// sections, each item with its related files as children; a select-all
// control, a sort button with its menu, a context menu and the keys Space
// (Quick Look), Return (select for removal) and Command-Return (switch on
// or off). Every selection for removal goes through the group's
// permission, which may first ask the user. The pane follows its group
// through the group's listeners. Main thread only.
class AppDepExtensionsVC : public QWidget,
                           public Platform::OutlineViewDataSource,
                           public Platform::OutlineViewDelegate,
                           public FullDiskAccessCellViewListener {
    Q_OBJECT
public:
    static constexpr int TopBandHeight = 33;
    static constexpr double ItemRowHeight = 66;
    static constexpr double DependencyRowHeight = 22;
    static constexpr double FullDiskAccessRowHeight = 90;
    static constexpr double SectionRowHeight = 30;
    static inline const QString DepExtColumn = QStringLiteral("DepExtColumn");
    static inline const QString FullDiskAccessMarker = QStringLiteral("Needs Cell For Full Disk Access");
    // The keys the host view reports: Space, Return, Command-Return.
    static constexpr uint16_t SpaceKeyCode = 49;
    static constexpr uint16_t ReturnKeyCode = 36;
    static constexpr uint16_t CommandReturnKeyCode = 3600;

    explicit AppDepExtensionsVC(QWidget* parent = nullptr);
    ~AppDepExtensionsVC() override;

    // The widest size label of the extension cells.
    static const std::shared_ptr<ValueTracker>& sizeLabelMaxWidthTracker();
    // The distance of the extension cells' reveal buttons from the right
    // edge, which the cells of their related files take.
    static const std::shared_ptr<ValueTracker>& openButtonTrailingToCellTracker();

    void awakeFromNib();
    void updateWithGroup(const std::shared_ptr<GenericExtGroup>& group);
    const std::shared_ptr<GenericExtGroup>& currentGroup() const { return m_extGroup; }
    qsizetype countOfCanBeSelectedItems() const;
    // Selects every item of the group, after its confirmation.
    void doSelectAll();
    bool hasSelectedExtensions() const;
    QString getSelectedExtensionsPathIfKeyWindowAndFirstResponder() const;
    void scrollToMakeVisibleAndSelectItem(const std::shared_ptr<GenericExtItem>& item);
    void selectItem(const std::shared_ptr<GenericExtItem>& item);
    CustomOutlineView* outlineView() const { return m_outlineView; }

    // Asks the group's permission to select; the completion receives it,
    // allowed or not (nothing happens without a window).
    void showExtensionsFromGroup(const std::shared_ptr<GenericExtGroup>& group,
        const std::function<void(const std::shared_ptr<SelectionAccess>&)>& completion);

    // The row list: items, section titles (texts) and the marker text.
    const QList<Platform::OutlineItem>& rows() const { return m_extGroupItems; }
    static QString localizedSortButtonTitleForSort(int32_t sort);
    static QString nameOfSort(int32_t sort);
    // The sections of the items for a sort (0, 1, 5 or 6) of a group.
    static std::vector<std::shared_ptr<ItemsSection>> separateItemsInSections(
        const std::vector<std::shared_ptr<GenericExtItem>>& items, int32_t sort, const GenericExtGroup& group);
    static std::vector<std::shared_ptr<ItemsSection>> separateItemsInSectionsBySize(
        const std::vector<std::shared_ptr<GenericExtItem>>& items, bool ascending);
    static std::vector<std::shared_ptr<ItemsSection>> separateItemsInSectionBySelection(
        const std::vector<std::shared_ptr<GenericExtItem>>& items);
    static std::vector<std::shared_ptr<ItemsSection>> separateItemsInSectionsByKind(
        const std::vector<std::shared_ptr<GenericExtItem>>& items, const GenericExtGroup& group);

    // Actions.
    void selectAllButtonPressed();
    void sortButtonPressed();
    void setGroupSortType(int32_t sort);
    void expandButtonPressed(QWidget* sender);
    void checkBoxButtonPressed(QWidget* sender);
    void changeSelectionOfItemAtRow(qsizetype row);
    void selectForRemovalWithKeyPressed();
    void enableDisable();
    void quickLook();
    void revealInFinderMenuItemPressed();
    void getInfoMenuItemPressed();
    void lookUpMenuItemPressed();
    void addToSkipListMenuItemPressed();
    void keyPressed(const Platform::Notification& notification);
    void applicationWillBecomeActive();
    // Once access is granted, Safari's extensions are searched again and
    // the first one found is selected.
    void grantAccessWindowClosed() override;

    // The pane's parts, for the host and the tests.
    Platform::Button* selectAllCheckbox() const { return m_selectAllCheckbox; }
    CustomButton* selectAllButton() const { return m_selectAllButton; }
    CustomButton* sortButton() const { return m_sortButton; }
    QWidget* noExtensionsView() const { return m_noExtensionsView; }
    QLabel* noExtensionLabel() const { return m_noExtensionLabel; }
    QMenu* sortMenu() const { return m_sortMenu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    // Brings the sort menu's checks and hidden entries up to date.
    void validateSortMenu();
    void menuNeedsUpdate(QMenu& menu);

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
    void itemDidExpand(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    void itemDidCollapse(Platform::OutlineView& outline, const Platform::OutlineItem& item) override;
    void selectionDidChange(Platform::OutlineView& outline) override;
    void didAddRowView(Platform::OutlineView& outline, Platform::TableRowView& rowView, qsizetype row) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Listener;
    friend class Listener;

    void buildTopBand();
    void buildOutline();
    void observeNotifications();
    void applySorting();
    void addGroupCellsToSortedArray();
    void updateNoItemsView();
    void checkAllItemsSelected();
    void updateSortButtonTitle();
    void buildSortMenu();
    void refreshCellOfRow(qsizetype row, const std::function<void(AppDepExtensionsCellView&)>& update);
    bool isNextItemGroupForItem(const Platform::OutlineItem& item) const;
    bool isActiveOutline() const;
    Platform::OutlineItem selectedOutlineItem() const;
    std::shared_ptr<GenericExtItem> itemAtRow(qsizetype row) const;
    QString pathForSelectedItem() const;
    QString quickLookPathForSelectedItem() const;
    void applyWithConfirmation(const std::shared_ptr<GenericExtItem>& item);
    void layoutSubviews();

    // The back of the pane, which turns the pane's keys into the extension
    // key notification.
    BackView* m_view = nullptr;
    CustomOutlineView* m_outlineView = nullptr;
    Platform::Button* m_selectAllCheckbox = nullptr;
    CustomButton* m_selectAllButton = nullptr;
    CustomButton* m_sortButton = nullptr;
    QWidget* m_noExtensionsView = nullptr;
    QLabel* m_noExtensionLabel = nullptr;
    QMenu* m_sortMenu = nullptr;
    QAction* m_sortNewestMenuItemSeparator = nullptr;
    QMenu* m_contextMenu = nullptr;
    std::shared_ptr<GenericExtGroup> m_extGroup;
    QList<Platform::OutlineItem> m_extGroupItems;
    // The related files of every extension item, as the outline shows them.
    QHash<const void*, std::vector<std::shared_ptr<ExtensionDependencyItem>>> m_outlineData;
    // Items that were new when a newest-first sort was built; they keep their
    // place under "Newest Items" for as long as the pane lives.
    QSet<const void*> m_wereNewest;
    std::vector<std::shared_ptr<GenericExtItem>> m_wereNewestHeld;
    bool m_isInited = false;
    std::shared_ptr<Listener> m_listener;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
