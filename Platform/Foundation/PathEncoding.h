#pragma once

#include <QString>

namespace Platform {

// Paths are text in the program and bytes on disk. A name whose bytes are
// not UTF-8 becomes text with replacement characters (U+FFFD), and that
// text, encoded again, names nothing. This tells such a path from one that
// is really missing.
class PathEncoding {
public:
    // True when nothing is at the path as spelled, but one of its folders
    // holds an entry whose name reads as the path's component while its
    // bytes differ: the path stands for an entry it cannot reach.
    static bool isUnreachableSpelling(const QString& path);
};

} // namespace Platform
