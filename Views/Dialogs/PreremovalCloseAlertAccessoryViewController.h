#pragma once

#include "Platform/UI/Widgets/TableView.h"
#include "Views/Controls/TQTextViewContainer.h"
#include "Views/Controls/UneditableTextView.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class AppNameWithIcon;
class QWidget;

// The accessory of the close-applications alert: a short table with the
// icon and name of every application to close (26 points a row, at most 150
// points high, scrolling beyond five rows) and an explanatory text beneath
// it, 450 points wide. It only shows; the alert's buttons belong to its
// owner.
class PreremovalCloseAlertAccessoryViewController : public QObject,
                                                    public Platform::TableViewDataSource,
                                                    public Platform::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kInterfaceName = QStringLiteral("PreremoveCloseAlertAccessoryViewController");
    static inline const QString kCellIdentifier = QStringLiteral("AppToRemoveCellView");
    static constexpr int rowHeight = 26;
    static constexpr int maximumTableHeight = 150;
    static constexpr double width = 450;
    // Between the table and the text.
    static constexpr int spacing = 8;

    explicit PreremovalCloseAlertAccessoryViewController(QObject* parent = nullptr);
    ~PreremovalCloseAlertAccessoryViewController() override;

    // Made on first use; the controller owns it until it is handed to an
    // alert, which does not own it either.
    QWidget* view();
    Platform::TableView* tableView() const { return m_tableView; }
    TQTextViewContainer* labelBeneath() const { return m_labelBeneath; }
    int tableViewHeight() const;
    const std::vector<std::shared_ptr<AppNameWithIcon>>& apps() const { return m_apps; }

    // The view must be loaded.
    void fillWithApps(const std::vector<std::shared_ptr<AppNameWithIcon>>& apps, bool suggestTermination);

    qsizetype numberOfRowsInTableView(Platform::TableView& table) override;
    double heightOfRow(Platform::TableView& table, qsizetype row) override;
    QWidget* viewForTableColumn(Platform::TableView& table, const QString& columnIdentifier, qsizetype row) override;

private:
    void loadView();

    std::unique_ptr<QWidget> m_view;
    QPointer<Platform::TableView> m_tableView;
    QPointer<TQTextViewContainer> m_labelBeneath;
    TQTextViewContainerSizeCalculator m_sizeCalculator;
    std::vector<std::shared_ptr<AppNameWithIcon>> m_apps;
};
