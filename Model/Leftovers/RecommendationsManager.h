#pragma once

#include <QDateTime>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AppsListEntry;
class RecommendationListenerProtocol;

namespace Platform {
class DispatchWorkItem;
} // namespace Platform

// Decides now and then which recommendation is due and tells its listener
// (the main window's bottom bar): watching the Trash, applications left in
// the Trash, or leftovers worth removing. Keeps two minutes between
// recommendations and a day between two of the same data-bearing kind, and
// looks again by itself a second after each spacing. Main thread only.
class RecommendationsManager {
public:
    static constexpr int32_t kTimeBetweenRecommendations = 120;
    static constexpr int32_t kTimeBetweenSameRecommendations = 86400;
    static constexpr uint64_t kLeftoversSizeWorthRecommending = 1000000;
    static inline const QString kAppItemsInTrashKey = QStringLiteral("AppItemsInTrash");
    static inline const QString kTotalSizeKey = QStringLiteral("TotalSize");
    static inline const QString kLeftoversSizeKey = QStringLiteral("LeftoversSize");

    static RecommendationsManager& sharedManager();

    // Held weakly, except by the next delayed look, which keeps it until it
    // runs. The first look of a run only notes the time.
    void tryToShowRecommendationWithListener(const std::shared_ptr<RecommendationListenerProtocol>& listener);
    // The user has dealt with a recommendation: the spacing starts again.
    void someRecommendationProcessed();
    // The next look may recommend at once.
    void setLastRecommendationDateToPast();

    bool doWeNeedToShowRecommendationOne() const;
    // Also gather what they recommend.
    bool doWeNeedToShowRecommendationTwo();
    bool doWeNeedToShowRecommendationThree();

    bool leftoversTabActive() const { return m_leftoversTabActive; }
    void setLeftoversTabActive(bool active) { m_leftoversTabActive = active; }

    std::optional<QDateTime> lastProcessedRecommendationDate() const { return m_lastProcessedRecommendationDate; }
    // Back to the state of a new run (tests).
    void reset();

private:
    void scheduleNextCheck(const std::shared_ptr<RecommendationListenerProtocol>& listener);

    std::weak_ptr<RecommendationListenerProtocol> m_pListener;
    std::optional<QDateTime> m_lastProcessedRecommendationDate;
    std::vector<std::shared_ptr<AppsListEntry>> m_arrAppItemsInTrash;
    uint64_t m_nAppItemsInTrashTotalSize = 0;
    uint64_t m_leftoversSize = 0;
    bool m_leftoversTabActive = false;
    std::shared_ptr<Platform::DispatchWorkItem> m_pendingCheck;
};
