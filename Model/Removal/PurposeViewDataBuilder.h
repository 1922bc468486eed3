#pragma once

#include <memory>

class PurposeViewData;

// Whatever builds the title area of the review screen: its grouping by
// kind, or the model of a removal requested from the helper's panel.
class PurposeViewDataBuilder {
public:
    virtual ~PurposeViewDataBuilder() = default;
    virtual std::shared_ptr<PurposeViewData> buildPurposeViewData() const = 0;
};
