#pragma once

#include <QString>

namespace Platform {

// Paths are text in the program and bytes on disk. A name whose bytes are
// not UTF-8 becomes text with replacement characters (U+FFFD), and that
// text, encoded again, names other bytes: nothing, or another entry whose
// name reads the same. This tells such a spelling from one that names its
// entry for sure.
class PathEncoding {
public:
    // True when the path's text may stand for an entry other than the one
    // its bytes name: a component holding U+FFFD whose folder holds an
    // entry of other bytes that reads as that component, or whose folder
    // cannot be listed to tell (it can be searched but not read, say). A
    // path without U+FFFD, or whose folder on the way is missing, names
    // its bytes.
    static bool mayNameAnotherEntry(const QString& path);
};

} // namespace Platform
