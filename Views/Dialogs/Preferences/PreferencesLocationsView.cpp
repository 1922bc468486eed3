/*
 * Lists the scan locations in a table, lets the user add and remove folders, and holds the check
 * box for the suggestion to add a running application's folder. ScanLocationManager owns the list;
 * m_paths is a copy of it, and table rows are indexes into that copy. updateData() therefore takes
 * a new copy and reloads the table in one go, and runs after additions and removals. The table has
 * no data source until loadDefaultInformation() is called, so that call must come before the list
 * can show anything.
 */
#include "Views/Dialogs/Preferences/PreferencesLocationsView.h"

#include "Core/AppNotification.h"
#include "Core/PreferenceItem.h"
#include "Core/ScanLocationManager.h"
#include "Core/UserDefaultsSettings.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/SavePanel.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"
#include "Views/Dialogs/Preferences/PreferencesLocationsCellView.h"
#include "Views/Dialogs/Preferences/PreferencesParts.h"
#include "Views/Dialogs/Preferences/PrefsTableRowView.h"
#include "Views/Texts/PreferencesWCLocalizable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Texts = PreferencesWCLocalizable;

} // namespace

PreferencesLocationsView::PreferencesLocationsView(QWidget* parent)
    : NSViewWindowNotDraggable(parent)
    , m_tableView(new Platform::TableView(this))
    , m_minusButton(PreferencesParts::makeSquareButton(this, QStringLiteral("\u2212")))
    , m_plusButton(PreferencesParts::makeSquareButton(this, QStringLiteral("+")))
    , m_tableTitle(PreferencesParts::makeLabel(this, 13))
    , m_buttonsDescription(PreferencesParts::makeLabel(this, 12, true))
    , m_showRecomendationToAddToLocationsCheckbox(new PreferencesCheckboxButton(this))
    , m_showRecomendationToAddToLocationsDescriptionTextField(PreferencesParts::makeLabel(this, 12, true))
{
    setObjectName(QStringLiteral("PreferencesLocationsView"));
    m_tableView->setColumns({ { cellViewIdentifier, 1.0 } });
    m_tableView->setRowHeight(PreferencesLocationsCellView::kHeight);
    m_tableView->setAllowsMultipleSelection(true);
    m_tableView->setBackgroundColor(Qt::white);
    // The viewport draws its empty part in the window colour.
    QPalette palette = m_tableView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_tableView->setPalette(palette);
    // The identifier ties three places together: the column, this factory and the request in
    // viewForTableColumn(). The same one must be used in all of them.
    m_tableView->registerViewFactory(cellViewIdentifier, [] { return new PreferencesLocationsCellView; });
    m_plusButton->setObjectName(QStringLiteral("addLocationButton"));
    m_minusButton->setObjectName(QStringLiteral("removeLocationButton"));
    connect(m_plusButton, &QToolButton::clicked, this, [this] { addLocation(); });
    connect(m_minusButton, &QToolButton::clicked, this, [this] { removeLocation(); });
    // The box toggles itself in a slot connected in its own constructor, so this later one sees
    // the new state.
    connect(m_showRecomendationToAddToLocationsCheckbox, &QAbstractButton::clicked, this,
        [this] { showRecomendationToAddToLocationsSelector(); });
    m_showRecomendationToAddToLocationsCheckbox->awakeFromNib();
    layOut();
    // Called directly by the constructor, after the widgets and their layout exist; it sets the
    // texts and the initial state of the minus button.
    awakeFromNib();
}

PreferencesLocationsView::~PreferencesLocationsView() = default;

// The shared helper lays out the title, table, buttons and description, and returns its column so
// that the check box can be added below. The 24 points indent the description to start under the
// check box's title.
void PreferencesLocationsView::layOut()
{
    QVBoxLayout* rows = PreferencesParts::layOutTableTab(
        *this, m_tableTitle, m_tableView, m_plusButton, m_minusButton, m_buttonsDescription);
    rows->addSpacing(16);
    rows->addWidget(m_showRecomendationToAddToLocationsCheckbox, 0, Qt::AlignLeft);
    m_showRecomendationToAddToLocationsDescriptionTextField->setContentsMargins(24, 0, 0, 0);
    rows->addWidget(m_showRecomendationToAddToLocationsDescriptionTextField);
}

void PreferencesLocationsView::awakeFromNib()
{
    // Rows are separated only by what the row views draw.
    m_tableView->setGridColor(QColor());
    // Nothing is selected yet; selectionDidChange() decides from then on.
    m_minusButton->setEnabled(false);
    m_buttonsDescription->setText(Texts::locationsButtonsDescriptionText());
    m_tableTitle->setText(Texts::locationsTableTitle());
    m_showRecomendationToAddToLocationsCheckbox->setTitle(Texts::showRecomendationToAddToLocationsCheckboxTitle());
    m_showRecomendationToAddToLocationsDescriptionTextField->setText(
        Texts::showRecomendationToAddToLocationsDescription());
}

// The source and delegate are set before updateData(), whose reload asks them for the rows.
void PreferencesLocationsView::loadDefaultInformation()
{
    m_tableView->setTableDataSource(this);
    m_tableView->setTableDelegate(this);
    updateData();
}

// The copy must be replaced before the reload, because the table's questions about count and cells
// are answered from m_paths.
void PreferencesLocationsView::updateData()
{
    m_paths = ScanLocationManager::shared().getLocations();
    m_tableView->reloadData();
    m_showRecomendationToAddToLocationsCheckbox->setOn(
        UserDefaultsSettings::showSuggestionToAddRunningAppFolderPreference()->value());
}

qsizetype PreferencesLocationsView::numberOfRowsInTableView(Platform::TableView&)
{
    return m_paths.size();
}

// A row outside the current copy gets no view. The cell is requested by identifier and then given
// its path, so nothing here relies on what a cell showed before. If the view is not of the
// expected class, the cast gives null and that is returned.
QWidget* PreferencesLocationsView::viewForTableColumn(Platform::TableView& table, const QString&, qsizetype row)
{
    if (row < 0 || row >= m_paths.size())
        return nullptr;
    auto* cell = qobject_cast<PreferencesLocationsCellView*>(table.makeViewWithIdentifier(cellViewIdentifier));
    if (cell)
        cell->setFolderPath(m_paths.at(row));
    return cell;
}

// Asks the table for a row view first and makes one only when there is none, marking it with the
// identifier used for the request. The flag is set for both kinds, since a view handed back by the
// table could still carry another value; this list has no group rows.
Platform::TableRowView* PreferencesLocationsView::rowViewForRow(Platform::TableView& table, qsizetype)
{
    auto* rowView = qobject_cast<PrefsTableRowView*>(table.makeViewWithIdentifier(rowViewIdentifier));
    if (!rowView) {
        rowView = new PrefsTableRowView;
        Platform::OutlineView::setViewIdentifier(rowView, rowViewIdentifier);
    }
    rowView->setRowBeforeGroupRow(false);
    return rowView;
}

// The same constant goes to setRowHeight() in the constructor, and the cell is designed for it;
// change them together.
double PreferencesLocationsView::heightOfRow(Platform::TableView&, qsizetype)
{
    return PreferencesLocationsCellView::kHeight;
}

void PreferencesLocationsView::selectionDidChange(Platform::TableView& table)
{
    // The range test comes before at(), which must not be called with an index outside the list,
    // such as a negative row.
    const qsizetype row = table.selectedRow();
    m_minusButton->setEnabled(
        row >= 0 && row < m_paths.size() && ScanLocationManager::shared().isDefaultPath(m_paths.at(row)));
}

// The panel runs modally, so the code below continues once it is closed. Cancelling, or confirming
// without a path, leaves everything as it was.
void PreferencesLocationsView::addLocation()
{
    Platform::OpenPanel panel;
    panel.title = Texts::addPathToLocationsAlertTitle();
    panel.canChooseDirectories = true;
    panel.canChooseFiles = false;
    panel.prompt = Texts::addPathToLocationsAlertButton();
    if (Platform::ModalRunner::shared()->runPanel(panel) != Platform::ModalRunner::ModalResponseOK
        || panel.chosenPaths.isEmpty())
        return;
    const QString chosen = panel.chosenPath();
    auto& locations = ScanLocationManager::shared();
    // A refused folder changes nothing, so there is no reload and no offer to rescan. indexOf()
    // finds only an equal path: choosing a listed "/Apps" selects its row, while "/Apps/Tools"
    // inside it gives -1 and leaves the selection alone.
    if (!locations.addUserLocation(chosen)) {
        // Equal to or inside a listed folder: its row, when it has one.
        const qsizetype row = locations.getLocations().indexOf(chosen);
        if (row >= 0)
            m_tableView->selectRow(row);
        return;
    }
    updateData();
    // Takes the new folder to be the last entry, so it relies on the manager listing additions at
    // the end. The reload must come first, or the row would not exist yet.
    m_tableView->selectRow(m_paths.size() - 1);
    offerRescan();
}

// The folder is already in the list at this point; the answer decides only whether a scan starts
// now. With any response but the default one, this window stays open.
void PreferencesLocationsView::offerRescan()
{
    const auto alert = ColoredAlert::ColoredAlertWithMessageText(Texts::rescanAlertAfterChangeLocationsListTitle(),
        Texts::rescanAlertAfterChangeLocationsListDefaultButton(),
        Texts::rescanAlertAfterChangeLocationsListAlternateButton(),
        Texts::rescanAlertAfterChangeLocationsListMessage());
    // The answer arrives later, through the handler. A QPointer turns null if the window is
    // deleted in the meantime, so the test before close() protects against a dangling pointer.
    const QPointer<QWidget> window = this->window();
    alert->beginSheetModalForWindow(window, [alert, window](long response) {
        if (response != Platform::Alert::DefaultReturn)
            return;
        // The main window shows its applications and scans again.
        AppNotification::CreateShowApplicationsAndRescanNotification();
        if (window)
            window->close();
    });
}

void PreferencesLocationsView::removeLocation()
{
    // The rows the user selected, read against the list as it was: the
    // list is not changed during the walk.
    bool asked = false;
    auto& locations = ScanLocationManager::shared();
    QList<qsizetype> rows = m_tableView->selectedRows();
    std::sort(rows.begin(), rows.end());
    for (const qsizetype row : rows) {
        // Rows that no longer fit the copy are skipped, as at() needs a valid index.
        if (row < 0 || row >= m_paths.size())
            continue;
        locations.removeUserLocation(m_paths.at(row));
        // Records that a removal was requested, not that it succeeded. The reload then shows
        // whatever the manager still lists; with no usable row the table is left alone.
        asked = true;
    }
    if (asked)
        updateData();
}

// Stores the state after the click; the list and the table are not touched.
void PreferencesLocationsView::showRecomendationToAddToLocationsSelector()
{
    UserDefaultsSettings::showSuggestionToAddRunningAppFolderPreference()->setValue(
        m_showRecomendationToAddToLocationsCheckbox->isOn());
}
