/*
 * Decides which recommendation is due and hands it to the listener, at most one per look. The
 * first look only starts the waiting period; later ones try the three kinds in order once the
 * period has passed, and each look with a listener schedules another. Reporting does not restart
 * the period, someRecommendationProcessed does. The checks for the second and third kinds also
 * store what they found in members, from which the data for the listener is then built, so a check
 * has to precede the use of its data.
 */
#include "Model/Leftovers/RecommendationsManager.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/AppsListSorter.h"
#include "Model/Leftovers/RecommendationListenerProtocol.h"
#include "Platform/UI/Clock.h"

#include <QDateTime>
#include <QVariant>

#include <limits>

namespace {

// Seconds from the stored date (whole seconds since 1970) until now;
// negative when the clock was set back.
int64_t secondsSince(uint64_t storedSeconds)
{
    // The cast comes before the subtraction to keep the result signed: a stored 1600 at time 1000
    // gives -600 instead of wrapping to a huge unsigned number.
    return QDateTime::currentSecsSinceEpoch() - static_cast<int64_t>(storedSeconds);
}

} // namespace

RecommendationsManager& RecommendationsManager::sharedManager()
{
    static RecommendationsManager manager;
    return manager;
}

void RecommendationsManager::reset()
{
    // The delayed look captures this, and the object keeps its address through the assignment
    // below, so the look is cancelled before its handle is overwritten.
    if (m_pendingCheck)
        m_pendingCheck->invalidate();
    *this = RecommendationsManager();
}

void RecommendationsManager::tryToShowRecommendationWithListener(
    const std::shared_ptr<RecommendationListenerProtocol>& listener)
{
    m_pListener = listener;
    const double now = Platform::Clock::shared()->now();
    if (!m_lastProcessedRecommendationDate) {
        m_lastProcessedRecommendationDate = now;
    } else if (now - *m_lastProcessedRecommendationDate >= kTimeBetweenRecommendations && listener) {
        // The order is the priority. A later check does not run once an earlier one holds, so the
        // Trash is searched only when the first kind is not due.
        if (doWeNeedToShowRecommendationOne()) {
            listener->showAlertButtonForRecommendationType(0, {});
        } else if (doWeNeedToShowRecommendationTwo()) {
            listener->showAlertButtonForRecommendationType(1, appItemsInTrashInfo());
        } else if (doWeNeedToShowRecommendationThree()) {
            listener->showAlertButtonForRecommendationType(
                2, { { kLeftoversSizeKey, QVariant::fromValue<qulonglong>(m_leftoversSize) } });
        }
    }
    scheduleNextCheck(listener);
}

void RecommendationsManager::someRecommendationProcessed()
{
    // The new date and the new delay start together, so the next look comes after a full period.
    // If the listener is gone, the pending look is cancelled and none replaces it.
    m_lastProcessedRecommendationDate = Platform::Clock::shared()->now();
    scheduleNextCheck(m_pListener.lock());
}

// This also gives the optional a value, so the next look compares dates instead of starting a
// period. It does not itself trigger a look.
void RecommendationsManager::setLastRecommendationDateToPast()
{
    // Long enough ago for any spacing.
    m_lastProcessedRecommendationDate = -std::numeric_limits<double>::infinity();
}

// At most one look is pending: the old one is cancelled before another is made. The extra 1.0 puts
// the look past the period, so that the >= test in tryToShowRecommendationWithListener is met.
void RecommendationsManager::scheduleNextCheck(const std::shared_ptr<RecommendationListenerProtocol>& listener)
{
    if (m_pendingCheck)
        m_pendingCheck->invalidate();
    m_pendingCheck = nullptr;
    if (!listener)
        return;
    // The delayed look keeps the listener until it runs.
    m_pendingCheck = Platform::Clock::shared()->after(
        kTimeBetweenRecommendations + 1.0, [this, listener] { tryToShowRecommendationWithListener(listener); });
}

bool RecommendationsManager::doWeNeedToShowRecommendationOne() const
{
    return NSUserDefaultsSettings::showMonitorTrashFolderAlertButton() && !NSUserDefaultsSettings::monitorTrashFolder();
}

bool RecommendationsManager::doWeNeedToShowRecommendationTwo()
{
    // Gathered before the date is tested, so the list and its total are refreshed even when the
    // answer is no.
    gatherAppItemsInTrash();
    return !m_arrAppItemsInTrash.empty()
        && secondsSince(NSUserDefaultsSettings::lastRecommendationTwoDate()) > kTimeBetweenSameRecommendations;
}

void RecommendationsManager::gatherAppItemsInTrash()
{
    m_arrAppItemsInTrash.clear();
    m_nAppItemsInTrashTotalSize = 0;
    const auto manager = AppsListManager::GetInstance();
    if (!manager)
        return;
    for (const auto& item : manager->findAppItemsFullyInTrash()) {
        const auto container = item ? item->dependenciesContainer() : nullptr;
        if (!container)
            continue;
        // Entries the user has already removed are dropped first, so both the binaries test and
        // the total size cover only what is left.
        container->removeAllItemsRemovedByUser();
        if (!container->isAllBinariesInTrash())
            continue;
        m_arrAppItemsInTrash.push_back(item);
        // A negative size counts as 0; cast directly, -1 would add 18446744073709551615 to the
        // total.
        m_nAppItemsInTrashTotalSize += static_cast<uint64_t>(std::max<int64_t>(0, container->getTotalSize()));
    }
}

QVariantMap RecommendationsManager::appItemsInTrashInfo() const
{
    QVariantList items;
    for (const auto& item : m_arrAppItemsInTrash)
        items << QVariant::fromValue(item);
    return { { kAppItemsInTrashKey, items },
        { kTotalSizeKey, QVariant::fromValue<qulonglong>(m_nAppItemsInTrashTotalSize) } };
}

// Three outcomes: the told data unchanged when the lists cannot be relied on, nullopt when the
// reason for the recommendation is gone, and otherwise fresh data. The dates play no part here.
std::optional<QVariantMap> RecommendationsManager::currentInfoOfRecommendationType(
    int32_t type, const QVariantMap& told)
{
    // While a scan fills the lists (or before the first) they know less
    // than what was told.
    const auto manager = AppsListManager::GetInstance();
    if (!manager || manager->isScanning() || !manager->canPerformActions())
        return told;
    if (type == 1) {
        gatherAppItemsInTrash();
        if (m_arrAppItemsInTrash.empty())
            return std::nullopt;
        return appItemsInTrashInfo();
    }
    if (type == 2) {
        const auto leftovers = manager->getLeftovers();
        const uint64_t sum = leftovers ? leftovers->totalSizeOfItems() : 0;
        if (sum <= kLeftoversSizeWorthRecommending)
            return std::nullopt;
        m_leftoversSize = sum;
        return QVariantMap { { kLeftoversSizeKey, QVariant::fromValue<qulonglong>(sum) } };
    }
    // Other types, such as 0, carry no data and get an empty map, which callers can tell from
    // nullopt.
    return QVariantMap();
}

bool RecommendationsManager::doWeNeedToShowRecommendationThree()
{
    // The limits are strict: an age exactly equal to the interval still waits, and a sum exactly
    // equal to the threshold below is not enough.
    if (secondsSince(NSUserDefaultsSettings::lastRecommendationThreeDate()) <= kTimeBetweenSameRecommendations)
        return false;
    if (m_leftoversTabActive)
        return false;
    const auto manager = AppsListManager::GetInstance();
    const auto leftovers = manager ? manager->getLeftovers() : nullptr;
    if (!leftovers)
        return false;
    const uint64_t sum = leftovers->totalSizeOfItems();
    if (sum <= kLeftoversSizeWorthRecommending)
        return false;
    // Kept so that the listener is told the same sum that passed the test.
    m_leftoversSize = sum;
    return true;
}
