#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What the title area of the review screen shows: a marked-up title, the
// size selected (none: no size shown) and whether that size is complete.
class PurposeViewData {
public:
    virtual ~PurposeViewData() = default;
    virtual QString purposeText() const = 0;
    virtual std::optional<uint64_t> selectedSize() const = 0;
    virtual bool isSizeCalculated() const = 0;
};
