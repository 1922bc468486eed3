#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QString>

#include <cstdint>
#include <optional>

// The one registry of the application-wide notifications: for each event the
// name observers register for, the operation that posts it on the default
// centre (always without a sender object) and, where a payload travels, the
// reader of that payload.
class AppNotification {
public:
    static QString PrepareForRescanNotificationName();
    static void CreatePrepareForRescanNotification();

    static QString StartRescanNotificationName();
    static void CreateStartRescanNotification();

    static QString ScanFinishedNotificationName();
    static void CreateScanFinishedNotification();

    // A scan's search runs on its queues and the extension groups are
    // refreshed; its results reach the main queue later.
    static QString ScanSearchStartedNotificationName();
    static void CreateScanSearchStartedNotification();

    static QString ItemSelectionChangedNotificationName();
    // Coalesced: a burst of calls gives one notification, 0.1 s after the
    // first call of the burst. Main thread only.
    static void CreateItemSelectionChangedNotification();
    // For tests that run many cases in one process: whether a notification
    // asked for is still to come, so that it reaches the case that asked.
    static bool isItemSelectionChangedPendingForTesting();

    static QString ContainerDataChangedNotificationName();
    static void CreateContainerDataChangedNotification();

    static QString FindInActiveViewNotificationName();
    static void CreateFindInActiveViewNotification();

    static QString SkipListChangedNotificationName();
    static void CreateSkipListChangedNotification();

    static QString RevealInFinderNotificationName();
    static void CreateRevealInFinderNotification();

    static QString GetInfoNotificationName();
    static void CreateGetInfoNotification();

    static QString MakeWindowControlButtonsForemostNotificationName();
    static void CreateMakeWindowControlButtonsForemostNotification();

    static QString MakeDependenciesViewActiveNotificationName();
    static void CreateMakeDependenciesViewActiveNotification();

    static QString KeyPressedNotificationName();
    static void CreateKeyPressedNotificationWithCode(uint16_t code);
    // 0 unless the notification is a key press of the main views with a code.
    static uint16_t GetKeyCodeFromNotification(const Platform::Notification& notification);

    static QString ExtKeyPressedNotificationName();
    static void CreateExtKeyPressedNotificationWithCode(uint16_t code);
    static uint16_t GetExtKeyCodeFromNotification(const Platform::Notification& notification);

    static QString LargeAndOldFilterChangedNotificationName();
    static void CreateLargeAndOldFilterChangedNotification();

    static QString KnowledgeBaseUpdatedNotificationName();
    static void CreateKnowledgeBaseUpdatedNotification();

    static QString NewsWasMarkedAsReadNotificationName();
    static void CreateNewsWasMarkedAsReadNotification();

    static QString ShowApplicationsAndRescanNotificationName();
    static void CreateShowApplicationsAndRescanNotification();

    // Posted by the new-items counters that are handed these names.
    static QString NewestExtensionsCountChangedNotificationName();
    static QString NewestRemainsCountChangedNotificationName();

    static QString SettingsDidChangeNotificationName();
    static void CreateSettingsDidChangeNotification();

    static QString CantDeleteApplicationNotificationName();
    static QString CantDeleteApplicationNotificationPathKey();
    // A null path posts nothing.
    static void CreateCantDeleteApplicationNotificationWithPath(const QString& path);
    // The payload's path when it is a string, else a null QString.
    static QString GetPathFromCantDeleteApplicationNotification(const Platform::Notification& notification);

    static QString ShowGrantAccessToControlAppErrorNotificationName();
    // A null error posts nothing.
    static void CreateShowGrantAccessToControlAppErrorNotificationWithError(const Platform::Error& error);
    // The payload's error when it holds one, else none.
    static std::optional<Platform::Error> GetErrorFromGrantAccessToControlAppErrorNotification(
        const Platform::Notification& notification);

    static QString DiskAccessChangedNotificationName();
    static void CreateDiskAccessChangedNotification();
};
