#pragma once

#include <QString>

#include <memory>

class BundleDepFileItem;

// The bundle items of the applications a scan finds, made from what was read
// of each bundle the last time for as long as the bundle is at rest. Reading
// a bundle asks the disk a dozen times about the same three entries (the
// bundle folder, its "Contents" folder and its "Contents/Info.plist") and a
// rescan finds the same three hundred applications again; so what the
// reading found is kept with the version of each of the three (identity,
// size, modification and change times, none of them a link, none changed in
// the last 2 s), and a bundle whose three entries are all as they were then
// costs three looks. What the bundle's item takes from elsewhere (the
// enclosing bundle, the knowledge base, the scan locations) is asked afresh.
// Safe to use from any thread.
class BundlesAtRest {
public:
    // The item of the bundle at the path, as
    // BundleDepFileItem::CreateFromFileItemOfKind makes it from a fresh tree
    // of the path (depth 0) and the path's group type; none where that gives
    // none, or for a name of no bundle's kind.
    static std::shared_ptr<BundleDepFileItem> itemAtPath(const QString& path);

    // Forgets every bundle read (tests).
    static void clear();
};
