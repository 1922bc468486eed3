/*
 * Builds and fills the alert's accessory: a table of applications above a wrapped text. The view
 * is made on first request and has no height until fillWithApps() stores the applications, sizes
 * the table, sets the text and fits the view around both. The table asks this object, its data
 * source and delegate, for rows, which are answered from the stored list. view() has to be called
 * before fillWithApps().
 */
#include "Views/Dialogs/PreremovalCloseAlertAccessoryViewController.h"

#include "Model/Removal/AppNameWithIcon.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Dialogs/ApplicationToCloseCellView.h"
#include "Views/Texts/RemoveProcessAlertsLocalizable.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

PreremovalCloseAlertAccessoryViewController::PreremovalCloseAlertAccessoryViewController(QObject* parent)
    : QObject(parent)
{
}

PreremovalCloseAlertAccessoryViewController::~PreremovalCloseAlertAccessoryViewController() = default;

QWidget* PreremovalCloseAlertAccessoryViewController::view()
{
    if (!m_view)
        loadView();
    return m_view.get();
}

void PreremovalCloseAlertAccessoryViewController::loadView()
{
    m_view = std::make_unique<QWidget>();
    m_view->setObjectName(kInterfaceName);
    // Both children belong to the view and go with it; the QPointer members then turn null.
    m_tableView = new Platform::TableView(m_view.get());
    m_tableView->setColumns({ { QStringLiteral("main"), width } });
    m_tableView->setTableDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->registerViewFactory(kCellIdentifier, [] { return new ApplicationToCloseCellView(); });
    m_labelBeneath = new TQTextViewContainer(m_view.get());
    m_labelBeneath->awakeFromNib();
    m_view->setFixedSize(int(width), 0);
}

int PreremovalCloseAlertAccessoryViewController::tableViewHeight() const
{
    return m_tableView ? m_tableView->height() : 0;
}

void PreremovalCloseAlertAccessoryViewController::fillWithApps(
    const std::vector<std::shared_ptr<AppNameWithIcon>>& apps, bool suggestTermination)
{
    // Without a view nothing is kept, not even the list of applications.
    if (!m_view)
        return;
    // Stored before reloadData(), since the row count and the cells are read from this list.
    m_apps = apps;
    // Three applications need 78 points; six would need 156 and are held at 150.
    const int tableHeight = std::min(int(apps.size()) * rowHeight, maximumTableHeight);
    m_tableView->setGeometry(0, 0, int(width), tableHeight);

    Platform::TextAttributes attributes;
    attributes.font = FontsFactory::systemFontOfSize(13);
    attributes.foregroundColor = NSColorExtra::commonTextColor();
    attributes.paragraphStyle = Platform::ParagraphStyle {};
    attributes.paragraphStyle->lineBreakMode = Platform::LineBreakMode::WordWrapping;
    const Platform::AttributedString text(
        RemoveProcessAlertsLocalizable::closeAlertBodyForCountOfApps(int64_t(apps.size()), suggestTermination),
        attributes);
    m_labelBeneath->setText(text);
    m_tableView->reloadData();

    // The text wraps at the accessory's width and the accessory grows with it.
    const int textHeight = int(std::ceil(m_sizeCalculator.sizeOfText(text, width).height()));
    m_labelBeneath->setGeometry(0, tableHeight + spacing, int(width), textHeight);
    // With two applications and a text 40 points high, the text starts at 60 and the view is 100
    // high.
    m_view->setFixedSize(int(width), textHeight + tableHeight + spacing);
}

qsizetype PreremovalCloseAlertAccessoryViewController::numberOfRowsInTableView(Platform::TableView&)
{
    return qsizetype(m_apps.size());
}

double PreremovalCloseAlertAccessoryViewController::heightOfRow(Platform::TableView&, qsizetype)
{
    return rowHeight;
}

QWidget* PreremovalCloseAlertAccessoryViewController::viewForTableColumn(
    Platform::TableView& table, const QString&, qsizetype row)
{
    // A row outside the list gets no view.
    if (row < 0 || row >= qsizetype(m_apps.size()))
        return nullptr;
    auto* cell = qobject_cast<ApplicationToCloseCellView*>(table.makeViewWithIdentifier(kCellIdentifier));
    if (!cell)
        return nullptr;
    const auto& app = m_apps[size_t(row)];
    const int pixels = ApplicationToCloseCellView::kIconSize;
    // An application with no icon sets an empty pixmap, so a cell that was used before would not
    // keep its earlier picture.
    cell->appIconView()->setPixmap(app->icon().isNull() ? QPixmap() : app->icon().pixmap(pixels, pixels));
    cell->appNameLabel()->setText(app->name());
    return cell;
}
