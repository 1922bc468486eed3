#pragma once

#include "Model/Leftovers/ContentTrackingBehaviourListener.h"

#include <QString>

#include <functional>
#include <memory>

class ContentTrackingData;
class ItemsContentTrackingBehaviour;

namespace Platform {
class DispatchQueue;
} // namespace Platform

// One tracking file ("<name>.dat" in the trackers' folder) and the behaviour
// that decides what it holds. The file is read once, at the first update;
// it is written only when the behaviour asks (the user opened the tab and
// something changed). Reading, comparing and writing run on the serial
// queue "com.oruvex.contenttracking" that every tracker shares, and the
// data is touched there only; the completions come on the main queue.
class ContentTracker : public ContentTrackingBehaviourListener, public std::enable_shared_from_this<ContentTracker> {
    struct PassKey { };

public:
    using Completion = std::function<void()>;

    // A folder that is none means no file: nothing is read or written.
    static std::shared_ptr<ContentTracker> initWithTrackingBehaviour(
        std::shared_ptr<ItemsContentTrackingBehaviour> behaviour, const QString& folder, const QString& fileName);
    ContentTracker(PassKey, std::shared_ptr<ItemsContentTrackingBehaviour> behaviour, QString folder, QString fileName);

    // Reads the file into the data and the behaviour (tracking queue), then
    // posts the completion to the main queue.
    void loadContentWithCompletion(const Completion& completion);
    // Main thread: the behaviour gathers the current items, compares them on
    // the tracking queue and marks the new ones on the main queue, before
    // the completion runs there. The first update loads the file first.
    void updateContentWithCompletion(const Completion& completion);
    // The two halves of an update: the items gathered (main thread), then,
    // on the tracking queue, the file read if it was not yet and the items
    // compared (the marking posted to the main queue).
    void prepareUpdate();
    void updateOnTrackingQueue();
    void resetInfo();
    const std::shared_ptr<ItemsContentTrackingBehaviour>& info() const { return m_trackingBehaviour; }
    const std::shared_ptr<ContentTrackingData>& contentData() const { return m_contentData; }
    // The file's path; null without a folder.
    QString storagePath() const;

    void onContentTrackingBehaviourNeedSave(ContentTrackingBehaviour& behaviour) override;

    // A larger tracking file is no tracking file.
    static constexpr qint64 kMaximumFileSize = 32 * 1024 * 1024;
    static std::shared_ptr<Platform::DispatchQueue> trackingQueue();

private:
    // Tracking queue.
    void loadContentOnTrackingQueue();

    const std::shared_ptr<ItemsContentTrackingBehaviour> m_trackingBehaviour;
    const std::shared_ptr<ContentTrackingData> m_contentData;
    const QString m_folder;
    const QString m_fileName;
};
