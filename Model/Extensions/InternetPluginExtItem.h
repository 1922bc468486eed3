#pragma once

#include "Model/Extensions/GenericExtItemWithDisableByMove.h"

// An internet plug-in, named after its bundle's "WebPluginName".
class InternetPluginExtItem : public GenericExtItemWithDisableByMove {
public:
    void createItemWithPath(const QString& path) override;
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;
};
