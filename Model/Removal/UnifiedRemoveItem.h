#pragma once

// Anything the removal engine removes and that reports back: related files,
// extension items and the file rows of the review screen.
class UnifiedRemoveItem {
public:
    virtual ~UnifiedRemoveItem() = default;
};
