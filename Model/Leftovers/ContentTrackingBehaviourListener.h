#pragma once

class ContentTrackingBehaviour;

// The tracker of a behaviour: it writes what the behaviour wants saved.
class ContentTrackingBehaviourListener {
public:
    virtual ~ContentTrackingBehaviourListener() = default;
    virtual void onContentTrackingBehaviourNeedSave(ContentTrackingBehaviour& behaviour) = 0;
};
