#pragma once

#include "Model/Extensions/GenericExtItemWithDisableByMove.h"

// A screen saver in the user's or the system's folder, named after its bundle.
class ScreenSaverExtItem : public GenericExtItemWithDisableByMove {
public:
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;
};
