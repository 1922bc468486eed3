#pragma once

#include "Model/Extensions/GenericExtItemWithDisableByMove.h"

// A preference pane; it shows the icon its bundle names for the pane.
class PreferencePanesExtItem : public GenericExtItemWithDisableByMove {
public:
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;
    // The pane's icon file; null when it names none.
    QString iconPath() const;
    QIcon buildIcon() const override;
};
