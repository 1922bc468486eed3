#pragma once

#include "Model/Removal/FinderRemover.h"

// The retry's permanent removal: one shell script with administrator rights
// that clears the flags in the way and deletes the paths, in item order.
class FinderRemoverPermanent : public FinderRemover {
public:
    using FinderRemover::FinderRemover;

    bool start() override;

protected:
    void handleTaskResult(const BashTaskExecutionResult& result) override;
    void recordMoves() override;

private:
    // Where the script writes each path it deleted, NUL after each.
    QString m_removedFile;
};
