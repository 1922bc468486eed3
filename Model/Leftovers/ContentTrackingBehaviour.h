#pragma once

#include <memory>

class ContentTrackingBehaviourListener;
class ContentTrackingData;

// What is tracked and which items are new, for one tracker. The tracker
// calls, in this order: preloadInfo once with the file's content (on the
// tracking queue), then at every update resetInfo and collectInfoForUpdate
// (main thread) and updateInfo (tracking queue); saveTo when the behaviour
// asked its listener to save (tracking queue).
class ContentTrackingBehaviour {
public:
    virtual ~ContentTrackingBehaviour() = default;
    virtual void setListener(const std::shared_ptr<ContentTrackingBehaviourListener>& listener) = 0;
    virtual void resetInfo() = 0;
    virtual void collectInfoForUpdate() = 0;
    virtual void preloadInfo(ContentTrackingData& data) = 0;
    virtual void updateInfo() = 0;
    virtual void saveTo(ContentTrackingData& data) = 0;
};
