#pragma once

#include <memory>

class RemoverDisplayInfo;

// Told of every change of a removal job: progress, the end of a try, items
// found removed meanwhile. Main thread.
class RemoverDisplayInfoListener {
public:
    virtual ~RemoverDisplayInfoListener() = default;
    virtual void onRemoverDisplayInfoChanged(const std::shared_ptr<RemoverDisplayInfo>& info) = 0;
};
