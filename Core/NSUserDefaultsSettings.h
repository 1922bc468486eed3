#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

// Every settings key of the main application with its typed getter and
// setter, on the standard user defaults. Keys read often (also from the
// separation and removal queues) are cached: read from the store once, at
// their first use, and afterwards only written through.
class NSUserDefaultsSettings {
public:
    // Keys whose owners alone read and write them.
    static inline const QString kSkipApplicationsJSONKey = QStringLiteral("KEY_skip_applications_JSON");
    static inline const QString kAdditionalApplicationScanFoldersKey
        = QStringLiteral("additionalApplicationScanFolders");
    static inline const QString kRemoteSettingsKey = QStringLiteral("r:settings");
    static inline const QString kDMGAutoSelectionKey = QStringLiteral("DMG AutoSelection");

    // Asks the views to hide a recommendation; the payload's "type" names
    // it (0: switch Trash monitoring on).
    static inline const QString kHideRecommendationWithTypeNotificationName
        = QStringLiteral("HideRecommendationWithType");
    static inline const QString kHideRecommendationTypeKey = QStringLiteral("type");

    // Sort order of the applications lists, a stored SORT_TYPE 0 to 6.
    static int appsSortType();
    // Values other than 0 to 6 (the display-only 7 included) are not stored.
    static void setAppsSortType(int sortType);
    static bool isValidSort(int sortType);
    static int validSort(const QVariant& object, int defaultValue);

    // 0: the user's extensions only, 1: all extensions.
    static int extItemsFilterType();
    static void setExtItemsFilterType(int filterType);

    // On only while the stored switch is on and the helper is running.
    static bool monitorTrashFolder();
    static void setMonitorTrashFolder(bool enabled);
    // Switches monitoring on at the very first launch only.
    static void activateMonitorTrashFolder();
    // Registers the helper again when the switch is on but it is not running.
    static void restartMonitorTrashFolderIfNeeded();

    static bool showMonitorTrashFolderAlertButton();
    static void setShowMonitorTrashFolderAlertButton(bool show);

    // Seconds since 1970.
    static uint64_t lastRecommendationTwoDate();
    static void setLastRecommendationTwoDate(uint64_t date);
    static uint64_t lastRecommendationThreeDate();
    static void setLastRecommendationThreeDate(uint64_t date);

    static bool dontShowAlertForRemoveFromNotification();
    static void setDontShowAlertForRemoveFromNotification(bool value);
    static bool wasConfirmationFinderAlertShown();
    static void setWasConfirmationFinderAlertShown(bool value);
    static bool dontShowConfirmationFinderAlert();
    static void setDontShowConfirmationFinderAlert(bool value);
    static bool showRevealInFinderAliasAlert();
    static void setShowRevealInFinderAliasAlert(bool value);
    static bool showRevealInFinderHiddensAlert();
    static void setShowRevealInFinderHiddensAlert(bool value);
    static bool showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert();
    static void setShowOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert(bool value);

    // Cached settings.
    static bool unsafeUninstallMode();
    static void setUnsafeUninstallMode(bool value);
    static uint64_t largeAndOldMinDateInterval();
    static void setLargeAndOldMinDateInterval(uint64_t seconds);
    static uint64_t largeAndOldMinSize();
    static void setLargeAndOldMinSize(uint64_t bytes);
    static uint64_t cleanedFileSize();
    static void setCleanedFileSize(uint64_t bytes);

    // The old form of the user skip list; its text entries.
    static QStringList oldSkipApplications();
    static void eraseOldSkipApplications();

    static QVariantList skipLeftoversData();
    // None removes the key. Posts the skip-list change.
    static void setSkipLeftoversData(const std::optional<QVariantList>& data);
    static std::optional<QVariantMap> skipExtensionItemsInfo();
    // None removes the key. Posts the skip-list change.
    static void setSkipExtensionItemsInfo(const std::optional<QVariantMap>& info);

    static bool removeFilesPermanently();
    static void setRemoveFilesPermanently(bool value);
    static bool showSuccessfulRemoveWindow();
    // Posts the settings change.
    static void setShowSuccessfulRemoveWindow(bool value);
    static bool logRemovedFiles();
    static void setLogRemovedFiles(bool value);
    static bool sendAnonymousData();
    // Also records that the user has made the choice.
    static void setSendAnonymousData(bool value);
    static bool sendAnonymousDataChangedByUser();
    static void setSendAnonymousDataChangedByUser(bool value);
    static bool shownCoreExtensions();
    static void setShownCoreExtensions(bool value);
    static bool dontShowCoreExtensionsAlertDialog();
    static void setDontShowCoreExtensionsAlertDialog(bool value);

    // Files are always searched in the system folders.
    static bool searchFilesInSystemFolders() { return true; }

private:
    static bool isHelperRunning();
};
