#pragma once

#include "Platform/UI/Widgets/TableView.h"

#include <QWidget>

#include <memory>
#include <optional>

class AppListExtensionsView;
class AppsListFilterCustomButton;
class AppsListVCHost;
class ExtGroups;
class GenericExtGroup;
class QMenu;

// The left-hand column of the extensions screen: one row per visible
// extension group, and a last row that shows or hides the core groups; a
// filter button above chooses between the user's extensions and all of
// them. The group of the selected row is the one the applications screen
// shows on the right. Main thread only.
class AppListExtensionsVC : public QWidget, public Platform::TableViewDataSource, public Platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int FilterBarHeight = 29;
    static constexpr double GroupRowHeight = 54;
    static constexpr double CoreRowHeight = 44;
    static inline const QString NameColumn = QStringLiteral("NameColumn");

    AppListExtensionsVC(AppsListVCHost* controller, QWidget* parent = nullptr);
    ~AppListExtensionsVC() override;

    void awakeFromNib();
    void makeTableViewFirstResponder();

    // The group at the index, or the first visible group without one, goes
    // to the screen; with the flag the table selects its row.
    void showGroupAtIndex(std::optional<qsizetype> index, bool changeSelection);
    // Only a visible group is shown.
    void showExtensionGroup(const std::shared_ptr<GenericExtGroup>& group);
    void applySortingAndReloadData();

    void filterButtonPressed();
    void showCoreExtButtonPressed();
    void userExtMenuItemPressed();
    void allExtMenuItemPressed();
    // 0 the user's extensions, 1 all of them (after a question unless the
    // core groups are shown already or the user chose not to be asked).
    void setFilter(int filterType);
    void applyFilter(int filterType);
    static QString localizedNameOfFilterType(int filterType);
    int filterType() const { return m_filterType; }

    // The context menu of the group rows, rebuilt for the clicked row each
    // time it opens; empty (so it does not open) outside the group rows.
    QMenu* contextMenu() const { return m_contextMenu; }
    void menuWillOpen();
    void menuNeedsUpdate(QMenu& menu);
    // Selects every item of the clicked group, or lets go of them when all
    // that can be selected are.
    void selectAllItemsMenuItemPressed();
    void addAllToSkipList();

    Platform::TableView* tableView() const { return m_tableView; }
    AppsListFilterCustomButton* filterButton() const { return m_filterButton; }
    QMenu* filterMenu() const { return m_filterMenu; }
    const std::shared_ptr<ExtGroups>& extGroups() const { return m_extGroups; }

    qsizetype numberOfRowsInTableView(Platform::TableView& table) override;
    QWidget* viewForTableColumn(Platform::TableView& table, const QString& columnIdentifier, qsizetype row) override;
    Platform::TableRowView* rowViewForRow(Platform::TableView& table, qsizetype row) override;
    double heightOfRow(Platform::TableView& table, qsizetype row) override;
    bool shouldSelectRow(Platform::TableView& table, qsizetype row) override;
    void selectionDidChange(Platform::TableView& table) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void changeToAllExtensions();
    void updateLastRow();
    void updateMenuChecks();
    bool isGroupRow(qsizetype row) const;
    std::shared_ptr<GenericExtGroup> clickedGroup() const;

    AppsListVCHost* m_controller = nullptr;
    AppListExtensionsView* m_view = nullptr;
    AppsListFilterCustomButton* m_filterButton = nullptr;
    Platform::TableView* m_tableView = nullptr;
    QMenu* m_filterMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    std::shared_ptr<ExtGroups> m_extGroups;
    int m_filterType = 0;
    bool m_isInited = false;
    // Set while the controller itself moves the table's selection.
    bool m_isChangingSelection = false;
};
