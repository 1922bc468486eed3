/*
 * Turns the state of the app models into three summary tiles for applications, extensions and
 * leftovers. updateContent takes fresh numbers from computeData and passes each tile its share
 * through fill, so no computed number is kept between updates. The calculation starts with the
 * sizes marked as known, or as unknown during a scan, and the helpers can only withdraw that mark.
 * The tiles report back through the private delegate interface: a layout notice lines up their
 * value columns, and a click goes on to the outer delegate as a screen number.
 */
#include "Views/Details/ScanResultInfoViewController.h"

#include "Core/NSStringFileSize.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Views/Texts/ScanResultsLocalizable.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace {

// These agree with contentWidth(): 10 on the left, 480 for the tile and 10 on the right make 500.
constexpr int kTileX = 10;
constexpr int kTileWidth = 480;
constexpr int kIconPoints = 60;

// Applications, a group counted by its members; the unused ones; their size.
void addApplications(ScanResultInfoViewData& data, const std::shared_ptr<AppsList>& list, uint64_t unusedAge)
{
    // Without a list the counts stay 0 and the calculated flag keeps the value computeData gave
    // it.
    if (!list)
        return;
    // Taken once, so that all items are measured against the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto& item : list->getAppsWithSort(SORT_TYPE(-1))) {
        if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item))
            data.countOfApps += int64_t(group->childrenCopy().size());
        else
            data.countOfApps += 1;
        const auto container = item->dependenciesContainer();
        // The flag only goes from true to false. One item without a container, or with an
        // unfinished size, marks the whole tile as still calculating, and later items are no
        // longer asked.
        if (data.appsSizeIsCalculated)
            data.appsSizeIsCalculated = container && container->isSizeCalculated();
        const QDateTime lastUse = item->getLastAccessDate();
        // msecsTo is negative for a time in the past, and the age is in seconds. With an age of
        // 100 the limit is -100000, so a use 101 seconds ago (-101000) counts and one exactly 100
        // seconds ago does not. An item without a valid date is not counted. A group adds at most
        // one here, by its own date, although its members were counted singly above.
        if (lastUse.isValid() && now.msecsTo(lastUse) < -int64_t(unusedAge) * 1000)
            data.countOfUnusedApps += 1;
        // A negative total is raised to 0 before the cast; as an unsigned number -1 would become
        // an enormous size.
        if (container)
            data.sizeOfApps += uint64_t(qMax<int64_t>(0, container->getTotalSize()));
    }
}

void addExtensions(ScanResultInfoViewData& data)
{
    const auto groups = ExtManager::sharedManager()->extGroups();
    if (!groups)
        return;
    // The extensions of the groups shown; the size of every group, hidden
    // ones too.
    data.countOfExtensions = int64_t(ExtManager::sharedManager()->countOfExtensions());
    for (const auto& group : groups->allGroupsIncludeHidden()) {
        if (!group)
            continue;
        // The size is added below even when the group is not finished, so the sum can be partial;
        // this flag is what tells the tile so.
        if (data.extensionsSizeIsCalculated)
            data.extensionsSizeIsCalculated = group->totalSizeCalculated();
        data.sizeOfExtensions += group->totalSize();
    }
    if (const auto loginItems = groups->findGroupWithType(ExtGroupType(1), true))
        data.countOfStartupItems = int64_t(loginItems->items().size());
}

// Draws on two sources: the files are counted through the dependency groups of each item, while
// the total size comes from the list itself. The containers are asked only whether their sizes are
// finished.
void addLeftovers(ScanResultInfoViewData& data, const std::shared_ptr<AppsList>& list)
{
    if (!list)
        return;
    data.countOfRemainsGroups = list->countOfApps();
    for (const auto& item : list->getAppsWithSort(SORT_TYPE(-1))) {
        if (const auto dependencies = item->getDependencies()) {
            for (const QString& name : dependencies->getFastNamesOfGroups()) {
                if (const auto group = dependencies->getGroupWithName(name))
                    data.countOfTotalRemainsFiles += group->getCountOfFiles();
            }
        }
        const auto container = item->dependenciesContainer();
        if (data.remainsSizeIsCalculated)
            data.remainsSizeIsCalculated = container && container->isSizeCalculated();
    }
    data.sizeOfRemains = list->totalSizeOfItems();
}

// Changes the tile's display data in place, so updateView has to come last, after all the fields
// are set. The spinner is hidden exactly when the size is calculated.
void fill(SummaryScanInfoForGroupVC* tile, const QString& key, int64_t count, const QString& secondKey,
    int64_t secondCount, uint64_t size, const QString& image, bool calculated, qreal ratio)
{
    auto& data = tile->displayData();
    data.size = ScanResultInfoViewController::sizeText(size);
    data.firstKeyValuePair = { key, ScanResultInfoViewController::countText(count) };
    data.secondKeyValuePair = { secondKey, ScanResultInfoViewController::countText(secondCount) };
    data.image = MainWindowStyle::imageNamed(image, QSize(kIconPoints, kIconPoints), ratio);
    data.progressIndicatorHidden = calculated;
    tile->updateView();
}

} // namespace

// The three tiles must be declared before m_allSummaries in the class, because members are
// initialised in declaration order and the list copies their pointers. The order in the list is
// also the order from top to bottom.
ScanResultInfoViewController::ScanResultInfoViewController(QWidget* parent)
    : QWidget(parent)
    , m_applicationsSummary(makeTile())
    , m_extensionsSummary(makeTile())
    , m_remainsSummary(makeTile())
    , m_allSummaries { m_applicationsSummary, m_extensionsSummary, m_remainsSummary }
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    resize(contentWidth(), int(contentHeight()));
    layoutTiles();
}

ScanResultInfoViewController* ScanResultInfoViewController::create(QWidget* parent)
{
    return new ScanResultInfoViewController(parent);
}

SummaryScanInfoForGroupVC* ScanResultInfoViewController::makeTile()
{
    auto* tile = new SummaryScanInfoForGroupVC(this);
    tile->setDelegate(this);
    return tile;
}

qreal ScanResultInfoViewController::contentHeight()
{
    return 2 * padding() + 2 * paddingBetweenSums() + 3 * SummaryScanInfoForGroupVC::tileHeight();
}

void ScanResultInfoViewController::layoutTiles()
{
    // The Mac counts from the bottom; the applications tile is the top one.
    qreal top = padding();
    // With a tile height of h the tops are 10, 30 + h and 50 + 2h, before rounding down, and the
    // last tile ends 10 above contentHeight().
    for (SummaryScanInfoForGroupVC* tile : m_allSummaries) {
        tile->setGeometry(kTileX, int(top), kTileWidth, int(SummaryScanInfoForGroupVC::tileHeight()));
        top += SummaryScanInfoForGroupVC::tileHeight() + paddingBetweenSums();
    }
}

ScanResultInfoViewData ScanResultInfoViewController::computeData()
{
    const auto manager = AppsListManager::GetInstance();
    ScanResultInfoViewData data;
    // During a scan the flags start as false and no helper sets one to true, so the tiles keep
    // their spinners even for sizes that are already there.
    const bool scanning = manager->isScanning();
    data.appsSizeIsCalculated = !scanning;
    data.extensionsSizeIsCalculated = !scanning;
    data.remainsSizeIsCalculated = !scanning;
    addApplications(data, manager->getList(), NSUserDefaultsSettings::largeAndOldMinDateInterval());
    addExtensions(data);
    addLeftovers(data, manager->getLeftovers());
    return data;
}

void ScanResultInfoViewController::updateContent()
{
    const ScanResultInfoViewData data = computeData();
    // A ratio below 1 is treated as 1, so the icons are never requested smaller than their nominal
    // 60 points.
    const qreal ratio = devicePixelRatioF() < 1 ? 1 : devicePixelRatioF();
    fill(m_applicationsSummary, AppModelLocalizable::applicationsTabName(), data.countOfApps,
        ScanResultsLocalizable::applicationsUnused(), data.countOfUnusedApps, data.sizeOfApps,
        QStringLiteral("scanresults_icon_applications60"), data.appsSizeIsCalculated, ratio);
    fill(m_extensionsSummary, AppModelLocalizable::extensionsTabName(), data.countOfExtensions,
        ScanResultsLocalizable::extensionsStartupItems(), data.countOfStartupItems, data.sizeOfExtensions,
        QStringLiteral("scanresults_icon_extensions60"), data.extensionsSizeIsCalculated, ratio);
    fill(m_remainsSummary, AppModelLocalizable::remainsTabName(), data.countOfRemainsGroups,
        ScanResultsLocalizable::remainsTotalFiles(), data.countOfTotalRemainsFiles, data.sizeOfRemains,
        QStringLiteral("scanresults_icon_remains60"), data.remainsSizeIsCalculated, ratio);
}

QString ScanResultInfoViewController::sizeText(uint64_t bytes)
{
    return bytes == 0 ? QString(QChar(0x2212)) : NSStringFileSize::convertToStringFromFileSize(bytes);
}

QString ScanResultInfoViewController::countText(int64_t count)
{
    const QString text = QLocale().toString(qlonglong(count));
    return text.isEmpty() ? QString::number(count) : text;
}

// Asks one tile for all three, which holds as long as the flag is changed through
// setPointingHandCursorEnabled.
bool ScanResultInfoViewController::pointingHandCursorEnabled() const
{
    return m_applicationsSummary->pointingHandCursorEnabled();
}

void ScanResultInfoViewController::setPointingHandCursorEnabled(bool enabled)
{
    for (SummaryScanInfoForGroupVC* tile : m_allSummaries)
        tile->setPointingHandCursorEnabled(enabled);
}

void ScanResultInfoViewController::onSummaryDidLayout(SummaryScanInfoForGroupVC* tile)
{
    // Moving the value columns can make the tiles lay out again and report here; the flag drops
    // such nested notices, which could otherwise go on without end. A tile that is not in the list
    // is ignored too.
    if (m_aligning || std::find(m_allSummaries.begin(), m_allSummaries.end(), tile) == m_allSummaries.end())
        return;
    m_aligning = true;
    qreal largest = 0;
    // The column furthest to the right wins: with 120, 150 and 135 all three tiles get 150, so no
    // tile's values are moved left into its own titles.
    for (SummaryScanInfoForGroupVC* each : { m_applicationsSummary, m_remainsSummary, m_extensionsSummary })
        largest = qMax(largest, each->valuesMinX());
    for (SummaryScanInfoForGroupVC* each : m_allSummaries)
        each->setValuesMinX(largest);
    m_aligning = false;
}

void ScanResultInfoViewController::onSummaryClicked(SummaryScanInfoForGroupVC* tile)
{
    if (!m_delegate)
        return;
    // The screen numbers do not follow the order of the tiles: the second tile, extensions, is 2
    // and the third, leftovers, is 1.
    if (tile == m_applicationsSummary)
        m_delegate->onScanResultInfoViewSelectedForShowScreenState(0);
    else if (tile == m_extensionsSummary)
        m_delegate->onScanResultInfoViewSelectedForShowScreenState(2);
    else if (tile == m_remainsSummary)
        m_delegate->onScanResultInfoViewSelectedForShowScreenState(1);
}
