#pragma once

#include "Core/WriteToFileProvider.h"

// Collects the whole text first and then replaces the file in one step, so
// an existing file keeps its old content unless the new one is complete.
class AtomicWriteToFileProvider : public WriteToFileProvider {
public:
    using WriteToFileProvider::WriteToFileProvider;

    void _provideWriteCommandToFileAtPath(const QString& path, const Completion& completion) override;
};
