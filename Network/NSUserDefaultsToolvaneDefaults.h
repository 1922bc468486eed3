#pragma once

#include <QString>

// When the tools-suite window may open by itself: never before the first
// attempt was noted, at most once every 14 days, and only for a page
// version higher than the one shown automatically last.
class NSUserDefaultsToolvaneDefaults {
public:
    static inline const QString kIsCanShowDialogKey = QStringLiteral("TOOLVANE_DIALOG_DATA:is_can_show_dialog");
    static inline const QString kNextShowDateKey = QStringLiteral("TOOLVANE_DIALOG_DATA:next_show_date");
    static inline const QString kShowedVersionKey = QStringLiteral("TOOLVANE_DIALOG_DATA:showed_version");
    static constexpr qint64 kSecondsBetweenAutomaticShows = 1209600;

    // Only the presence of the key counts.
    static bool isCanShowToolvaneDialogAutomatically();
    // Stores the key when it is absent.
    static void notifyAboutToolvaneTryToShowAutomatically();
    // No date stored, or one not in the future.
    static bool isTimeToShowToolvaneDialogIsNow();
    // No shown version stored, or one lower than the version.
    static bool isNeedShowToolvaneWithVersion(int version);
    static bool isNeedShowToolvaneDialogAutomaticallyWithVersion(int version);
    // The next date (now + 14 days) and the version shown.
    static void notifyToolvaneDialogDataThatShowedAutomaticallyVersion(int version);
};
