#pragma once

#include <memory>

class SizeCalculationFile;

// What the size calculation reads of a related-file item of an application:
// whether it still needs a size, and the found file it was made from.
class SizeCalculationDependencyItem {
public:
    virtual ~SizeCalculationDependencyItem() = default;
    // False for an item without file data.
    virtual bool isNeedCalculateSize() = 0;
    virtual std::shared_ptr<SizeCalculationFile> getSizeCalculationFile() = 0;
};
