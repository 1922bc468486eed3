#pragma once

#include <QString>

// The scanning pane: shows the folder being searched, then that the search
// for related files began. The folder arrives on the applications searcher's
// queue, the start on the separator's working queue.
class ScanningDirectoryNameListener {
public:
    virtual ~ScanningDirectoryNameListener() = default;

    virtual void onScanningDirectoryChangedWithDirectoryName(const QString& directoryName) = 0;
    virtual void onStartSearchingForDependencies() = 0;
};
