#pragma once

#include "Platform/UI/Widgets/TableView.h"
#include "Views/Controls/NSViewWindowNotDraggable.h"
#include "Views/Dialogs/Preferences/PreferencesViewProtocol.h"

#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

class ExtSkipItem;
class PrefsTableCellView;
class QImage;
class QMimeData;
class QLabel;
class QToolButton;
class SkipLeftoverItem;
class SkipListItem;
class SkipListManager;

// The Skip List tab of the preferences: in one table with section rows,
// everything the user excluded: folders and applications, leftovers and
// extensions by kind. Entries are added through an open panel or by
// dropping applications and installation files on the tab, and the
// selected ones removed with "−" or the Delete key; a removed entry goes
// back to the lists of the main window.
class PreferencesSkipListView : public NSViewWindowNotDraggable,
                                public PreferencesViewProtocol,
                                public Platform::TableViewDataSource,
                                public Platform::TableViewDelegate {
    Q_OBJECT
public:
    // One row: a section title or an entry of one of the skip lists.
    struct Section {
        QString title;
    };
    using Row = std::variant<Section, std::shared_ptr<SkipListItem>, std::shared_ptr<SkipLeftoverItem>,
        std::shared_ptr<ExtSkipItem>>;

    static constexpr double kSectionRowHeight = 24.0;
    static constexpr double kEntryRowHeight = 35.0;

    explicit PreferencesSkipListView(QWidget* parent = nullptr);
    ~PreferencesSkipListView() override;

    void loadDefaultInformation() override;
    void updateData() override;
    void updateSettings();
    void updateRemoveButton();

    void onPreessAddButton();
    void onPressRemoveButton();
    void selectAllPressed();
    void deselectAllPressed();
    // Absolute paths, taken in their standard form (no "." or "..", no
    // trailing "/"); others are left out.
    void addPathesArrayToSkipList(const QStringList& paths);
    // An application, or a disk image, installer package or iOS archive
    // that exists (links not followed).
    static bool isAllowedPathForDrag(const QString& path);

    const std::vector<Row>& rows() const { return m_arrSkipList; }
    Platform::TableView* tableView() const { return m_tableViewSkipList; }
    QToolButton* addButton() const { return m_addButton; }
    QToolButton* removeButton() const { return m_removeButton; }
    QLabel* tableTitle() const { return m_tableTitle; }

    qsizetype numberOfRowsInTableView(Platform::TableView& table) override;
    bool isGroupRow(Platform::TableView& table, qsizetype row) override;
    QWidget* viewForTableColumn(Platform::TableView& table, const QString& columnIdentifier, qsizetype row) override;
    Platform::TableRowView* rowViewForRow(Platform::TableView& table, qsizetype row) override;
    bool shouldSelectRow(Platform::TableView& table, qsizetype row) override;
    double heightOfRow(Platform::TableView& table, qsizetype row) override;
    void selectionDidChange(Platform::TableView& table) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void awakeFromNib();
    void layOut();
    bool isSectionRow(qsizetype row) const;
    PrefsTableCellView* createPrefsTableViewWithName(
        const QString& name, const QImage& icon, const QString& revealPath);
    void removeEntries(const std::vector<Row>& entries);
    static QStringList droppedPaths(const QMimeData* data);
    void appendSection(const QString& title);

    std::vector<Row> m_arrSkipList;
    std::shared_ptr<SkipListManager> m_skipListManager;
    Platform::TableView* m_tableViewSkipList;
    QToolButton* m_addButton;
    QToolButton* m_removeButton;
    QLabel* m_tableTitle;
    QLabel* m_instructionInTableFooterTextField;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
