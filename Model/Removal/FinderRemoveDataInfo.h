#pragma once

#include "Platform/Foundation/FileReference.h"

#include <QString>

#include <memory>

class FinderRemoverItem;

// One path handed to a retry script: the item, its path, and a reference to
// the entry that follows it when it moves.
class FinderRemoveDataInfo {
public:
    // None when the item has no path, nothing was at the path when the item
    // was examined, nothing is there now, or what is there is no longer the
    // entry that was examined when the removal failed (it was replaced
    // meanwhile): such a path is never retried.
    static std::shared_ptr<FinderRemoveDataInfo> buildUsing(const std::shared_ptr<FinderRemoverItem>& item);
    FinderRemoveDataInfo(std::shared_ptr<FinderRemoverItem> item, QString path, Platform::FileReference referenceURL);

    const std::shared_ptr<FinderRemoverItem>& item() const { return m_item; }
    const QString& path() const { return m_path; }
    const Platform::FileReference& referenceURL() const { return m_referenceURL; }
    // Where the entry is now; null when it is gone.
    QString currentPath() const { return m_referenceURL.resolvedPath(); }

private:
    const std::shared_ptr<FinderRemoverItem> m_item;
    const QString m_path;
    const Platform::FileReference m_referenceURL;
};
