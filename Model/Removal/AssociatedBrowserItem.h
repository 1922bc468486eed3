#pragma once

#include <QString>

// An item whose removal needs its browser closed first (a browser
// extension).
class AssociatedBrowserItem {
public:
    virtual ~AssociatedBrowserItem() = default;
    // The display name of the browser; empty when it is not known.
    virtual QString associatedBrowserName() const = 0;
};
