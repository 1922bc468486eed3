#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ContentTracker;
class ItemsContentTrackingBehaviour;

// Marks the leftovers and extensions that are new since the user last
// opened their tab, with one tracker per kind: "remains" first, then
// "extensions", each keeping its file in the folder "ContentInfo" of the
// program's Application Support folder.
//
// The scan resets the trackers when it prepares and updates them before it
// ends; opening a tab saves what it shows as seen (saveContent on
// remainsContentInfo or extensionsContentInfo). A scan never writes a file.
// Main thread.
class ContentTrackerManager {
public:
    using Completion = std::function<void()>;

    static ContentTrackerManager& sharedInstance();
    // For tests that run many cases in one process: the next
    // sharedInstance() makes new trackers, read from their files then.
    static void forgetSharedInstanceForTesting();
    // Trackers whose files lie in the folder; none for no files at all.
    explicit ContentTrackerManager(const QString& trackersFolder);

    // The folder "ContentInfo" of the program's Application Support folder,
    // made a private folder (0700) when it is missing, and in place of a
    // file or a link of that name; none when there is no Application
    // Support folder or the folder cannot be made so.
    static QString generateTrackersFolderURL();

    std::shared_ptr<ContentTracker> addTrackerWithBehaviour(
        std::shared_ptr<ItemsContentTrackingBehaviour> behaviour, const QString& name);
    // Updates the trackers in their order, each with its marking, then
    // calls the completion once, on the main queue: their items gathered
    // here, then compared in one pass of the tracking queue (each file read
    // there at its first update), the markings posted in that order before
    // the completion.
    void updateInfoWithCompletion(const Completion& completion);
    void resetInfo();

    const QString& trackersFolder() const { return m_trackersFolder; }
    const std::vector<std::shared_ptr<ContentTracker>>& trackers() const { return m_trackers; }
    const std::shared_ptr<ContentTracker>& remainsContentTracker() const { return m_remainsContentTracker; }
    const std::shared_ptr<ContentTracker>& extensionsContentTracker() const { return m_extensionsContentTracker; }
    std::shared_ptr<ItemsContentTrackingBehaviour> remainsContentInfo() const;
    std::shared_ptr<ItemsContentTrackingBehaviour> extensionsContentInfo() const;

private:
    const QString m_trackersFolder;
    std::vector<std::shared_ptr<ContentTracker>> m_trackers;
    std::shared_ptr<ContentTracker> m_remainsContentTracker;
    std::shared_ptr<ContentTracker> m_extensionsContentTracker;
};
