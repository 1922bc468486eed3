#pragma once

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AppsListEntry;
class RecommendationListenerProtocol;

namespace Platform {
class Timer;
} // namespace Platform

// Decides now and then which recommendation is due and tells its listener
// (the main window's bottom bar): 0 watching the Trash, 1 applications left
// in the Trash, 2 leftovers worth removing. Keeps two minutes between
// recommendations (on the shared clock, Platform::Clock, which tests move by
// hand) and more than a day between two of type 1 or two of type 2 (the
// dates the popover stores), and looks again by itself 121 seconds after
// every look. Main thread only.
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

    // What a recommendation of that type tells now (it may wait on the
    // bottom bar's button for hours): the sizes and the applications of the
    // lists as they are; none once it no longer applies; what was told
    // while a scan fills the lists, or before the first.
    std::optional<QVariantMap> currentInfoOfRecommendationType(int32_t type, const QVariantMap& told);

    bool leftoversTabActive() const { return m_leftoversTabActive; }
    void setLeftoversTabActive(bool active) { m_leftoversTabActive = active; }

    // The clock's time of the last recommendation dealt with; none before
    // the first look of the run.
    std::optional<double> lastProcessedRecommendationDate() const { return m_lastProcessedRecommendationDate; }
    // Back to the state of a new run (tests).
    void reset();

private:
    void gatherAppItemsInTrash();
    QVariantMap appItemsInTrashInfo() const;
    void scheduleNextCheck(const std::shared_ptr<RecommendationListenerProtocol>& listener);

    std::weak_ptr<RecommendationListenerProtocol> m_pListener;
    std::optional<double> m_lastProcessedRecommendationDate;
    std::vector<std::shared_ptr<AppsListEntry>> m_arrAppItemsInTrash;
    uint64_t m_nAppItemsInTrashTotalSize = 0;
    uint64_t m_leftoversSize = 0;
    bool m_leftoversTabActive = false;
    std::shared_ptr<Platform::Timer> m_pendingCheck;
};
