#pragma once

#include "Platform/UI/Widgets/TableView.h"
#include "Views/Controls/NSViewWindowNotDraggable.h"
#include "Views/Dialogs/Preferences/PreferencesViewProtocol.h"

#include <QStringList>

class PreferencesCheckboxButton;
class QLabel;
class QToolButton;

// The Locations tab of the preferences: the folders in which applications
// are searched, a folder added through an open panel (then a rescan is
// offered) and the folders the user added removed again; "/Applications"
// and the user's Applications folder always stay. Its check box switches
// the suggestion to add the folder of a running application.
class PreferencesLocationsView : public NSViewWindowNotDraggable,
                                 public PreferencesViewProtocol,
                                 public Platform::TableViewDataSource,
                                 public Platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString rowViewIdentifier = QStringLiteral("PreferencesLocationsRowView");
    static inline const QString cellViewIdentifier = QStringLiteral("MainCell");

    explicit PreferencesLocationsView(QWidget* parent = nullptr);
    ~PreferencesLocationsView() override;

    void loadDefaultInformation() override;
    void updateData() override;

    void addLocation();
    void removeLocation();
    void showRecomendationToAddToLocationsSelector();

    qsizetype numberOfRowsInTableView(Platform::TableView& table) override;
    QWidget* viewForTableColumn(Platform::TableView& table, const QString& columnIdentifier, qsizetype row) override;
    Platform::TableRowView* rowViewForRow(Platform::TableView& table, qsizetype row) override;
    double heightOfRow(Platform::TableView& table, qsizetype row) override;
    void selectionDidChange(Platform::TableView& table) override;

    const QStringList& paths() const { return m_paths; }
    Platform::TableView* tableView() const { return m_tableView; }
    QToolButton* plusButton() const { return m_plusButton; }
    QToolButton* minusButton() const { return m_minusButton; }
    QLabel* tableTitle() const { return m_tableTitle; }
    QLabel* buttonsDescription() const { return m_buttonsDescription; }
    PreferencesCheckboxButton* showRecomendationToAddToLocationsCheckbox() const
    {
        return m_showRecomendationToAddToLocationsCheckbox;
    }

private:
    void awakeFromNib();
    void layOut();
    void offerRescan();

    Platform::TableView* m_tableView;
    QToolButton* m_minusButton;
    QToolButton* m_plusButton;
    QLabel* m_tableTitle;
    QLabel* m_buttonsDescription;
    PreferencesCheckboxButton* m_showRecomendationToAddToLocationsCheckbox;
    QLabel* m_showRecomendationToAddToLocationsDescriptionTextField;
    QStringList m_paths;
};
