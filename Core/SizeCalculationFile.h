#pragma once

#include <memory>

class FileItem;

// A file whose size the size calculation measures: a file found by the
// related-file search. Its file item's data receives the size. The size
// calculation keeps found files in sets, so identity is the object itself.
class SizeCalculationFile {
public:
    virtual ~SizeCalculationFile() = default;
    // None when the found file has no file item.
    virtual std::shared_ptr<FileItem> getFileItem() = 0;
};
