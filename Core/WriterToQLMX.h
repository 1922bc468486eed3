#pragma once

#include "Core/JWriter.h"

// Writes a tree laid out as groups of kept, removed and moved-to-Trash paths
// as tab-separated lines, one group after another.
class WriterToQLMX : public JWriter {
public:
    void writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command) override;
};
