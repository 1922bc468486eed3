#pragma once

#include <memory>

class RemoverDisplayInfo;

// What the review list asks its screen: the removal job whose rows it
// shows, and whether a removal started from the screen runs.
class SelectedFilesDataDisplayControllerDelegate {
public:
    virtual ~SelectedFilesDataDisplayControllerDelegate() = default;
    virtual std::shared_ptr<RemoverDisplayInfo> removerDisplayInfo() const = 0;
    virtual bool isRemovingProcessing() const = 0;
};
