#pragma once

#include "Model/Extensions/GenericExtItemWithDisableByMove.h"

// A widget in the user's or the system's folder, named after its bundle.
class WidgetExtItem : public GenericExtItemWithDisableByMove {
public:
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;
};
