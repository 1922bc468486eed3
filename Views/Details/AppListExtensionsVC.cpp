/*
 * Runs the list of extension groups: it feeds the table, opens the chosen group in the
 * neighbouring pane through m_controller, and switches between user and all extensions. The table
 * has one row for each group and a last one with the button for core extensions, so row numbers go
 * through isGroupRow before they are used as group indexes. Clicks, context menu and reloads meet
 * in showGroupAtIndex, which updates the pane and, when asked, the selection. The filter type
 * lives in the user defaults and in m_filterType, and applyFilter writes both.
 */
#include "Views/Details/AppListExtensionsVC.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/LiteralTitle.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/AppListExtensionsCellView.h"
#include "Views/Details/AppListExtensionsRowView.h"
#include "Views/Details/AppListExtensionsView.h"
#include "Views/Details/ShowCoreExtCellView.h"
#include "Views/Details/ShowCoreExtRowView.h"
#include "Views/Main/AppsListMenuPlacement.h"
#include "Views/Main/AppsListVCHost.h"
#include "Core/ConstStrings.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

AppListExtensionsVC::AppListExtensionsVC(AppsListVCHost* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_view(new AppListExtensionsView(this))
    , m_filterButton(new AppsListFilterCustomButton(m_view))
    , m_tableView(new Platform::TableView(m_view))
{
    m_filterButton->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 12));
    // A click on the filter button leaves the keyboard focus where it was.
    m_filterButton->setFocusPolicy(Qt::NoFocus);
    m_filterButton->awakeFromNib();
    connect(m_filterButton, &QAbstractButton::clicked, this, [this] { filterButtonPressed(); });

    m_tableView->setColumns({ { NameColumn, 100 } });
    m_tableView->setTableDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->setAllowsEmptySelection(true);
    m_tableView->registerViewFactory(
        AppListExtensionsCellView::Identifier, [] { return new AppListExtensionsCellView; });
    m_tableView->registerViewFactory(ShowCoreExtCellView::Identifier, [this] {
        auto* cell = new ShowCoreExtCellView;
        // Connected once, when the factory builds the cell, so a cell that is reused doesn't call
        // the handler twice.
        connect(
            cell->displayCoreExtensionButton(), &QPushButton::clicked, this, [this] { showCoreExtButtonPressed(); });
        return cell;
    });
    // Must come last: it reloads the table, which needs the columns, data source, delegate and
    // view factories set above.
    awakeFromNib();
}

AppListExtensionsVC::~AppListExtensionsVC()
{
    // The filter menu is created without a parent, so Qt doesn't delete it with this widget. It is
    // null if the button was never pressed.
    delete m_filterMenu;
    // The table's rows go before the data source they ask.
    delete m_tableView;
}

void AppListExtensionsVC::awakeFromNib()
{
    // The constructor already calls this; the guard keeps another call from building a second
    // context menu.
    if (m_isInited)
        return;
    m_isInited = true;
    m_contextMenu = new QMenu(this);
    m_tableView->setMenu(m_contextMenu);
    m_tableView->setMenuNeedsUpdate([this](QMenu& menu) { menuNeedsUpdate(menu); });
    connect(m_contextMenu, &QMenu::aboutToShow, this, [this] { menuWillOpen(); });
    // m_extGroups is not set yet, so this only restores the stored filter and the button's title
    // and leaves the last row alone.
    applyFilter(NSUserDefaultsSettings::extItemsFilterType());
    m_extGroups = ExtManager::sharedManager()->extGroups();
    applySortingAndReloadData();
    if (m_extGroups && m_extGroups->count() > 0) {
        // The pane is brought up before it is handed the first group.
        if (m_controller)
            m_controller->showAppDepExtensionsVC();
        showGroupAtIndex(0, true);
    }
    m_tableView->setGridColor(QColor());
    m_tableView->setBackgroundColor(NSColorExtra::appsListCellColor().toQColor());
}

void AppListExtensionsVC::makeTableViewFirstResponder()
{
    m_tableView->setFocus();
}

// With 3 groups, rows 0 to 2 pass; row 3, the core extensions row, and negative rows don't.
bool AppListExtensionsVC::isGroupRow(qsizetype row) const
{
    return m_extGroups && row >= 0 && row < m_extGroups->count();
}

std::shared_ptr<GenericExtGroup> AppListExtensionsVC::clickedGroup() const
{
    const qsizetype row = m_tableView->clickedRow();
    return isGroupRow(row) ? m_extGroups->groupAtIndex(row) : nullptr;
}

// Showing the clicked group first also matters for the menu's select command, which works through
// the pane and not on the group directly.
void AppListExtensionsVC::menuWillOpen()
{
    // The outline shows the clicked group.
    const qsizetype row = m_tableView->clickedRow();
    if (isGroupRow(row))
        showGroupAtIndex(row, true);
}

void AppListExtensionsVC::menuNeedsUpdate(QMenu& menu)
{
    // The menu is rebuilt each time from the current counts. Clearing deletes the actions it owns
    // and their connections with them, and a click outside the group rows leaves it empty.
    menu.clear();
    const auto group = clickedGroup();
    if (!group)
        return;
    const qsizetype selectable = group->countOfCanBeSelectedItems();
    // With 3 of 5 selectable items selected the title offers to select all, with 5 of 5 to
    // deselect all. When nothing can be selected both counts are 0, and the entry is hidden.
    QAction* select = menu.addAction(Platform::LiteralTitle::forQt(group->countOfSelectedItems() == selectable
            ? ExtensionsLocalizable::groupMenuDeselectAll()
            : ExtensionsLocalizable::groupMenuSelectAll()));
    select->setVisible(selectable > 0);
    connect(select, &QAction::triggered, this, [this] { selectAllItemsMenuItemPressed(); });
    QAction* skip
        = menu.addAction(Platform::LiteralTitle::forQt(ExtensionsLocalizable::groupMenuAddAllItemsToSkipList()));
    skip->setVisible(group->countOfItems() > 0);
    connect(skip, &QAction::triggered, this, [this] { addAllToSkipList(); });
}

void AppListExtensionsVC::selectAllItemsMenuItemPressed()
{
    const auto group = clickedGroup();
    if (!group)
        return;
    // Repeats the test that chose the menu title, so title and action agree. Deselecting goes
    // straight to the group; selecting goes through the controller to the pane, and does nothing
    // without a controller.
    if (group->countOfSelectedItems() == group->countOfCanBeSelectedItems())
        group->deselectAll();
    else if (m_controller)
        m_controller->selectAllItemsInExtensionsPane();
}

void AppListExtensionsVC::addAllToSkipList()
{
    if (const auto group = clickedGroup())
        group->addAllToSkipList();
}

// Shows a group in the pane and, if asked, selects its row. With no index, or one that yields no
// group, it falls back to the first group; if there is none either, the controller receives null
// and the selection is cleared. Callers reacting to a selection the user has already made pass
// false for changeSelection.
void AppListExtensionsVC::showGroupAtIndex(std::optional<qsizetype> index, bool changeSelection)
{
    if (!m_extGroups)
        return;
    std::shared_ptr<GenericExtGroup> group = index ? m_extGroups->groupAtIndex(*index) : nullptr;
    const bool found = group != nullptr;
    if (!group)
        group = m_extGroups->groupAtIndex(0);
    if (m_controller)
        m_controller->updateAppDepExtensionsVCWithGroup(group);
    if (!changeSelection)
        return;
    // A missing index shows the first group, and so selects its row.
    const qsizetype row = found ? *index : (group ? 0 : -1);
    // The table may report this selection through selectionDidChange, which would update the pane
    // a second time; the flag makes it return early.
    m_isChangingSelection = true;
    if (row >= 0)
        m_tableView->selectRow(row);
    else
        m_tableView->deselectAll();
    m_isChangingSelection = false;
}

void AppListExtensionsVC::showExtensionGroup(const std::shared_ptr<GenericExtGroup>& group)
{
    if (!m_extGroups)
        return;
    // An unknown group changes nothing here, unlike a missing index in showGroupAtIndex, which
    // would jump to the first group.
    if (const auto index = m_extGroups->indexOfGroup(group))
        showGroupAtIndex(*index, true);
}

void AppListExtensionsVC::applySortingAndReloadData()
{
    const qsizetype selected = m_tableView->selectedRow();
    const auto group = m_extGroups ? m_extGroups->groupAtIndex(selected) : nullptr;
    m_tableView->reloadData();
    // When no group was found, nullopt makes showGroupAtIndex open the first one.
    showGroupAtIndex(m_extGroups && group ? m_extGroups->indexOfGroup(group) : std::nullopt, true);
}

void AppListExtensionsVC::filterButtonPressed()
{
    // Built on the first press and kept for later ones, so the actions are connected once.
    if (!m_filterMenu) {
        m_filterMenu = new QMenu(ConstStrings::undisplayableFilterMenuTitle());
        QAction* user = m_filterMenu->addAction(Platform::LiteralTitle::forQt(localizedNameOfFilterType(0)));
        QAction* all = m_filterMenu->addAction(Platform::LiteralTitle::forQt(localizedNameOfFilterType(1)));
        for (QAction* action : { user, all })
            action->setCheckable(true);
        connect(user, &QAction::triggered, this, [this] { userExtMenuItemPressed(); });
        connect(all, &QAction::triggered, this, [this] { allExtMenuItemPressed(); });
        // Qt flips a checkable action by itself when it is chosen. If the user picks all
        // extensions and then declines the alert, the tick would be wrong, so the ticks are set
        // from m_filterType before the menu shows.
        connect(m_filterMenu, &QMenu::aboutToShow, this, [this] { updateMenuChecks(); });
    }
    updateMenuChecks();
    AppsListMenuPlacement::popUpUnderButton(*m_filterMenu, m_filterButton);
}

void AppListExtensionsVC::updateMenuChecks()
{
    // The name goes through the same conversion as the action titles, or the texts might not
    // compare equal.
    const QString current = Platform::LiteralTitle::forQt(localizedNameOfFilterType(m_filterType));
    for (QAction* action : m_filterMenu->actions())
        action->setChecked(action->text() == current);
}

// Works as a toggle: from type 1 back to user extensions, from any other type to all of them,
// which may ask first.
void AppListExtensionsVC::showCoreExtButtonPressed()
{
    if (m_filterType == 1)
        userExtMenuItemPressed();
    else
        setFilter(1);
}

void AppListExtensionsVC::userExtMenuItemPressed()
{
    if (m_extGroups)
        m_extGroups->setCoreGroupsHidden(true);
    setFilter(0);
    // With this cleared, the next switch to all extensions unhides the core groups again, and asks
    // again unless the alert has been suppressed.
    NSUserDefaultsSettings::setShownCoreExtensions(false);
    applySortingAndReloadData();
}

void AppListExtensionsVC::allExtMenuItemPressed()
{
    setFilter(1);
}

// Type 0 takes effect at once, type 1 may wait for the user's answer, and other values are
// ignored. Hiding the core groups is not done here but in userExtMenuItemPressed.
void AppListExtensionsVC::setFilter(int filterType)
{
    if (filterType == 0) {
        applyFilter(0);
        return;
    }
    if (filterType != 1)
        return;
    // No question when the user has turned the alert off or the core groups are already shown.
    if (NSUserDefaultsSettings::dontShowCoreExtensionsAlertDialog() || NSUserDefaultsSettings::shownCoreExtensions()) {
        changeToAllExtensions();
        return;
    }
    const auto alert = ColoredAlert::ColoredAlertWithMessageText(ExtensionsLocalizable::showCoreExtensionsAlertTitle(),
        ExtensionsLocalizable::showCoreExtensionsAlertDefaultButtonTitle(),
        ExtensionsLocalizable::showCoreExtensionsAlertAlternateButtonTitle(),
        ExtensionsLocalizable::showCoreExtensionsAlertMessage());
    alert->showsSuppressionButton = true;
    // The answer arrives in a callback, and this widget may have been deleted by then.
    const QPointer<AppListExtensionsVC> self(this);
    alert->beginSheetModalForWindow(window(), [self, alert](long response) {
        // Any answer but the default leaves the filter as it was, and a ticked suppression box is
        // then not stored.
        if (response != Platform::Alert::DefaultReturn || !self)
            return;
        if (alert->suppressionButtonChecked)
            NSUserDefaultsSettings::setDontShowCoreExtensionsAlertDialog(true);
        self->changeToAllExtensions();
    });
}

void AppListExtensionsVC::changeToAllExtensions()
{
    // If the core groups are already shown, the list needs no reload and only the filter is
    // applied.
    if (!NSUserDefaultsSettings::shownCoreExtensions()) {
        if (m_extGroups)
            m_extGroups->setCoreGroupsHidden(false);
        NSUserDefaultsSettings::setShownCoreExtensions(true);
        applySortingAndReloadData();
    }
    // Comes after the reload, so updateLastRow looks for the last row under the new number of
    // groups.
    applyFilter(1);
}

void AppListExtensionsVC::applyFilter(int filterType)
{
    NSUserDefaultsSettings::setExtItemsFilterType(filterType);
    m_filterType = filterType;
    m_filterButton->setTitle(localizedNameOfFilterType(filterType));
    updateLastRow();
    // The new title can change the button's width, so the layout is run again by hand; null marks
    // a call without a real resize, and the base handler is skipped.
    resizeEvent(nullptr);
}

void AppListExtensionsVC::updateLastRow()
{
    if (!m_extGroups)
        return;
    // The core extensions row has the index count(), one past the last group. The cast gives null
    // when there is no view or one of another class, and then there is nothing to update;
    // viewForTableColumn sets the title when it supplies the cell.
    if (auto* cell = qobject_cast<ShowCoreExtCellView*>(m_tableView->viewAtColumn(0, m_extGroups->count(), false)))
        cell->updateButtonTitle();
}

QString AppListExtensionsVC::localizedNameOfFilterType(int filterType)
{
    switch (filterType) {
    case 0:
        return ExtensionsLocalizable::filterUserExtensions();
    case 1:
        return ExtensionsLocalizable::filterAllExtensions();
    case 2:
        return QStringLiteral("");
    default:
        return QString();
    }
}

// ---- The table ------------------------------------------------------------------

qsizetype AppListExtensionsVC::numberOfRowsInTableView(Platform::TableView&)
{
    // One more than the groups, for the core extensions row; without a group list the table is
    // empty, that row included.
    return m_extGroups ? m_extGroups->count() + 1 : 0;
}

QWidget* AppListExtensionsVC::viewForTableColumn(
    Platform::TableView& table, const QString& columnIdentifier, qsizetype row)
{
    if (columnIdentifier != NameColumn || !m_extGroups)
        return nullptr;
    if (isGroupRow(row)) {
        auto* cell = qobject_cast<AppListExtensionsCellView*>(
            table.makeViewWithIdentifier(AppListExtensionsCellView::Identifier));
        // A recycled cell may still belong to another group; setGroup moves its listener over and
        // refills it.
        if (cell)
            cell->setGroup(m_extGroups->groupAtIndex(row));
        return cell;
    }
    auto* cell = qobject_cast<ShowCoreExtCellView*>(table.makeViewWithIdentifier(ShowCoreExtCellView::Identifier));
    if (cell)
        cell->updateButtonTitle();
    return cell;
}

Platform::TableRowView* AppListExtensionsVC::rowViewForRow(Platform::TableView& table, qsizetype row)
{
    const bool group = isGroupRow(row);
    const QString identifier = group ? AppListExtensionsRowView::Identifier : ShowCoreExtRowView::Identifier;
    // A recycled row view is preferred; a new one is built only when the table has none to offer
    // under this identifier.
    if (auto* reused = qobject_cast<Platform::TableRowView*>(table.makeViewWithIdentifier(identifier)))
        return reused;
    Platform::TableRowView* rowView = group ? static_cast<Platform::TableRowView*>(new AppListExtensionsRowView)
                                            : static_cast<Platform::TableRowView*>(new ShowCoreExtRowView);
    // Marks the new row view with the identifier that the lookup above asks for, so that it can be
    // found for reuse.
    Platform::OutlineView::setViewIdentifier(rowView, identifier);
    return rowView;
}

double AppListExtensionsVC::heightOfRow(Platform::TableView&, qsizetype row)
{
    return isGroupRow(row) ? GroupRowHeight : CoreRowHeight;
}

bool AppListExtensionsVC::shouldSelectRow(Platform::TableView&, qsizetype row)
{
    // The last row only carries a button and has no group to show, so it can't be selected.
    return isGroupRow(row);
}

void AppListExtensionsVC::selectionDidChange(Platform::TableView& table)
{
    if (m_isChangingSelection)
        return;
    const qsizetype row = table.selectedRow();
    // The row is already selected, so only the pane is updated. With no group row selected, the
    // pane keeps what it shows.
    if (isGroupRow(row))
        showGroupAtIndex(row, false);
}

void AppListExtensionsVC::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
    const QSize hint = m_filterButton->sizeHint();
    m_filterButton->setGeometry(10, (FilterBarHeight - hint.height()) / 2, hint.width(), hint.height());
    // The table takes what the filter bar leaves; the limit keeps its height from going negative
    // in a widget lower than the bar.
    m_tableView->setGeometry(0, FilterBarHeight, width(), std::max(0, height() - FilterBarHeight));
}
