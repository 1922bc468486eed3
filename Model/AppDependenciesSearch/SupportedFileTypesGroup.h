#pragma once

#include "Model/AppsList/AppItemSupportedFileType.h"

#include <QString>

#include <memory>

// The row among an application's groups that shows the document types its
// main bundle declares. It holds no related files and has no type number.
class SupportedFileTypesGroup {
public:
    static std::shared_ptr<SupportedFileTypesGroup> initWithFileTypes(const AppItemSupportedFileType::List& fileTypes);

    explicit SupportedFileTypesGroup(AppItemSupportedFileType::List fileTypes);

    const AppItemSupportedFileType::List& fileTypes() const { return m_fileTypes; }
    bool isOutlineViewItemExpanded() const { return m_isOutlineViewItemExpanded; }
    void setIsOutlineViewItemExpanded(bool expanded) { m_isOutlineViewItemExpanded = expanded; }

    // The key of the row's description, beside the registered group names
    // (and never one of them).
    static QString groupName();
    static QString localizedGroupName();

private:
    AppItemSupportedFileType::List m_fileTypes;
    bool m_isOutlineViewItemExpanded = true;
};
