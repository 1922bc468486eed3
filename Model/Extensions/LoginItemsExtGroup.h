#pragma once

#include "Model/Extensions/GenericExtGroup.h"

// The login items: helpers inside applications and the entries of the
// user's session; they have no related files.
class LoginItemsExtGroup : public GenericExtGroup {
public:
    std::shared_ptr<ExtScanner> buildScanner() override;
    void updateDependenciesOfAllItems() override { }

protected:
    // The session's entries before the helpers inside applications.
    int kindRankOfItem(const GenericExtItem& item) const override;
};
