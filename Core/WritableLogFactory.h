#pragma once

#include <memory>

class WritableLog;

// Creates the logs of the shared log manager.
class WritableLogFactory {
public:
    virtual ~WritableLogFactory() = default;
    virtual std::shared_ptr<WritableLog> createEmptyLog() = 0;
};
