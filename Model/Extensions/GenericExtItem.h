#pragma once

#include <QString>

// One extension of the user's: a launch agent, a login item, a plug-in…
class GenericExtItem {
public:
    virtual ~GenericExtItem() = default;

    virtual QString displayName() const = 0;
    // May be empty.
    virtual QString bundleID() const = 0;
    virtual QString displayPath() const = 0;
};
