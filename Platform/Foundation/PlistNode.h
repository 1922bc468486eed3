#pragma once

#include <plist/plist.h>

#include <memory>

namespace Platform {

// Owns a libplist node and frees it with its children.
struct PlistDeleter {
    void operator()(plist_t node) const
    {
        if (node)
            plist_free(node);
    }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

} // namespace Platform
