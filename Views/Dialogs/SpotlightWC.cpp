/*
 * Runs one file search at a time and shows its results in a balloon. A request places the balloon,
 * replaces the query and starts a repeating timer; the table is its own client here, reading rows
 * straight from the current query whenever it reloads. The end of gathering, the closing of the
 * balloon and the close button all meet in stopSearching(), which acts once per running query. The
 * query, the timer and the observer token are the state these steps share.
 */
#include "Views/Dialogs/SpotlightWC.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Spotlight/MetadataQuery.h"
#include "Platform/UI/Clock.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Dialogs/SpotlightCellView.h"
#include "Views/Dialogs/SpotlightView.h"
#include "Views/Dialogs/SpotlightWindow.h"

#include <QFileInfo>
#include <QLabel>

namespace {

constexpr int Margin = 14;
constexpr int TitleHeight = 22;
constexpr int CloseSide = 14;
constexpr int SpinnerSide = 16;
constexpr int RowHeight = 24;
constexpr int IconSide = 16;
// The balloon's bottom right corner stands this far above and right of the
// point it is shown at.
constexpr int PointOffset = 35;

QColor textColor()
{
    return QColor(62, 62, 62);
}

} // namespace

// Made at the first call and kept for the rest of the run.
SpotlightWC* SpotlightWC::sharedController()
{
    static SpotlightWC* shared = new SpotlightWC;
    return shared;
}

// The number in m_queryObserver means nothing; the token's address is what identifies this
// observer when it is removed.
SpotlightWC::SpotlightWC()
    : m_window(new SpotlightWindow)
    , m_queryObserver(std::make_shared<int>(0))
{
    QWidget* content = m_window->contentView();
    m_titleLabel = DependenciesCellParts::makeLabel(content, FontName::openSansSemibold, 13, textColor());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_closeButton = new Platform::Button(content);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setImagePosition(Platform::Button::ImagePosition::ImageOnly);
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { closeButtonPressed(); });
    m_progressIndicator = new SpinningProgressIndicator(content, SpinnerSide);
    m_tableViewSpotlight = new Platform::TableView(content);
    m_tableViewSpotlight->setColumns({ { CellIdentifier, double(Width - 2 * Margin) } });
    m_tableViewSpotlight->setRowHeight(RowHeight);
    m_tableViewSpotlight->setBackgroundColor(QColor(241, 243, 247));
    m_tableViewSpotlight->registerViewFactory(CellIdentifier, [] { return new SpotlightCellView; });
    m_tableViewSpotlight->setTableDataSource(this);
    m_tableViewSpotlight->setTableDelegate(this);
    m_labelNoResults = DependenciesCellParts::makeLabel(content, FontName::openSans, 13, textColor());
    m_labelNoResults->setText(tr("No files found"));
    m_labelNoResults->setAlignment(Qt::AlignCenter);
    m_labelNoResults->hide();
    m_window->resize(Width, Height);
    layOut();
    // A click elsewhere closes the window at once: the search ends with it.
    connect(m_window, &Platform::BalloonWindow::balloonClosed, this, [this] { stopSearching(); });
}

SpotlightWC::~SpotlightWC() = default;

// Runs once, as all sizes are fixed. With a width of 360 the close button lands at x 332 and the
// spinner at x 308; the title is sized from the spinner's position (308 - 8 - 14 = 286), so the
// spinner must be placed first. The list gets 332 by 242 from y 44.
void SpotlightWC::layOut()
{
    m_closeButton->setGeometry(
        Width - Margin - CloseSide, Margin + (TitleHeight - CloseSide) / 2, CloseSide, CloseSide);
    m_progressIndicator->setGeometry(Width - Margin - CloseSide - 8 - SpinnerSide,
        Margin + (TitleHeight - SpinnerSide) / 2, SpinnerSide, SpinnerSide);
    m_titleLabel->setGeometry(Margin, Margin, m_progressIndicator->x() - 8 - Margin, TitleHeight);
    const QRect list(Margin, Margin + TitleHeight + 8, Width - 2 * Margin, Height - 2 * Margin - TitleHeight - 8);
    m_tableViewSpotlight->setGeometry(list);
    m_labelNoResults->setGeometry(list);
}

QString SpotlightWC::titleForTypes(const QStringList& types)
{
    // Not a catalogue text: the same in every language.
    return QStringLiteral("Found \".") + types.join(QStringLiteral(", ")) + QStringLiteral("\" files");
}

// For "doc" and "odt" the format has two conditions joined by "||", with the arguments ".doc" and
// ".odt". Placeholders and arguments are added in pairs, so their order and number agree. The dot
// keeps a name such as "mydoc" from matching.
Platform::MetadataPredicate SpotlightWC::predicateForTypes(const QStringList& types)
{
    QStringList conditions;
    QStringList arguments;
    for (const QString& type : types) {
        conditions << QStringLiteral("%1 ENDSWITH[c] %@").arg(Platform::MetadataAttributes::FSName);
        arguments << QLatin1Char('.') + type;
    }
    return Platform::MetadataPredicate::predicateWithFormat(conditions.join(QStringLiteral(" || ")), arguments);
}

// The search starts even if the balloon was already up and was not moved, so a second request
// replaces the list in place.
void SpotlightWC::showControllerAtPosition(const QPoint& point, const QStringList& documentsTypes)
{
    showControllerAtPosition(point);
    startSpotlightSearchForTypes(documentsTypes);
}

void SpotlightWC::showControllerAtPosition(const QPoint& point)
{
    // Shown, or closed by the click that makes this request: it stays so.
    if (m_window->isBalloonVisible())
        return;
    m_closeButton->setImage(Platform::Image::named(QStringLiteral("btn_close_search")));
    m_closeButton->setAlternateImage(Platform::Image::named(QStringLiteral("btn_close_search_click")));
    // For the point (1000, 700) the 360 by 300 window moves to (675, 365), which puts its right
    // edge at 1035 and its bottom at 665.
    m_window->move(point.x() - m_window->width() + PointOffset, point.y() - PointOffset - m_window->height());
    m_window->showAnimated();
}

bool SpotlightWC::isShownBalloon() const
{
    return m_window->isBalloonVisible();
}

void SpotlightWC::startSpotlightSearchForTypes(const QStringList& types)
{
    m_searchTypes = types;
    m_titleLabel->setText(titleForTypes(types));
    m_progressIndicator->show();
    m_progressIndicator->startAnimation();
    m_labelNoResults->hide();
    // The old search's timer has to go first, or it would keep reloading the table beside the new
    // one.
    invalidateTimer();
    // The query being replaced stops as it goes.
    m_metadataQuery = std::make_unique<Platform::MetadataQuery>();
    // The observer is registered before start(), so that a search that finishes quickly is not
    // missed.
    observeQuery();
    // The table now reads from the new query, which drops the rows of the one just replaced.
    m_tableViewSpotlight->reloadData();
    m_metadataQuery->setSearchScopes({ Platform::MetadataQuery::LocalComputerScope });
    m_metadataQuery->setPredicate(predicateForTypes(types));
    if (m_metadataQuery->start())
        m_timer = Platform::Clock::shared()->scheduledTimer(RefreshInterval, true, [this] { updateResults(); });
}

// Leaves one registration per token, whichever query is current. The identifier is copied into the
// handler, so a late notification from a replaced query does not match and cannot stop the new
// search.
void SpotlightWC::observeQuery()
{
    auto& center = Platform::NotificationCenter::defaultCenter();
    center.removeObserver(m_queryObserver.get());
    const quint64 identifier = m_metadataQuery->identifier();
    center.addObserver(m_queryObserver, Platform::MetadataQuery::DidFinishGatheringNotification,
        [this, identifier](const Platform::Notification& notification) {
            if (Platform::MetadataQuery::senderOfNotification(notification) == identifier)
                stopSearching();
        });
}

// Can be called repeatedly: with no query, or with one already stopped, it does nothing. That
// matters because hiding the balloon stops the search directly and the balloon's closing signal
// may ask for it again.
void SpotlightWC::stopSearching()
{
    if (!m_metadataQuery || m_metadataQuery->isStopped())
        return;
    if (m_metadataQuery->resultCount() == 0)
        m_labelNoResults->show();
    m_progressIndicator->stopAnimation();
    m_progressIndicator->hide();
    // Brings in the results found since the last timer tick, which may be almost 5 s back.
    m_tableViewSpotlight->reloadData();
    m_metadataQuery->stop();
    invalidateTimer();
}

// The timer is shared, so dropping this pointer alone might leave it running; it is invalidated
// first.
void SpotlightWC::invalidateTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

bool SpotlightWC::isRefreshing() const
{
    return m_timer && m_timer->isValid();
}

void SpotlightWC::updateResults()
{
    m_tableViewSpotlight->reloadData();
}

void SpotlightWC::hideItself()
{
    stopSearching();
    m_window->closeAnimated();
}

// Before the first search there is no query, and the table is empty.
qsizetype SpotlightWC::numberOfRowsInTableView(Platform::TableView&)
{
    return m_metadataQuery ? m_metadataQuery->resultCount() : 0;
}

// Cells may come back from earlier rows, so what is set here overwrites what they showed before.
QWidget* SpotlightWC::viewForTableColumn(Platform::TableView& table, const QString&, qsizetype row)
{
    auto* cell = qobject_cast<SpotlightCellView*>(table.makeViewWithIdentifier(CellIdentifier));
    if (!cell || !m_metadataQuery)
        return cell;
    const Platform::MetadataItem item = m_metadataQuery->resultAtIndex(int(row));
    const QString name = item.valueForAttribute(Platform::MetadataAttributes::FSName).toString();
    if (!name.isEmpty()) {
        cell->textField()->setText(name);
        // The icon follows from the name alone, without opening the file: "notes.tar.gz" is looked
        // up as "gz".
        const QIcon icon = Platform::WorkspaceIcons::iconForFileType(QFileInfo(name).suffix());
        cell->imageView()->setPixmap(icon.pixmap(IconSide, IconSide));
    }
    // A reload can put another file under the pointer. The button is hidden until the pointer
    // moves or enters again, and by then it acts on the new path.
    cell->openButton()->hide();
    cell->setPath(item.valueForAttribute(Platform::MetadataAttributes::Path).toString());
    return cell;
}
