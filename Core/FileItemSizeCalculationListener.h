#pragma once

// Told once, when the size of a file item has become known.
class FileItemSizeCalculationListener {
public:
    virtual ~FileItemSizeCalculationListener() = default;
    virtual void onFileItemSizeCalculated() = 0;
};
