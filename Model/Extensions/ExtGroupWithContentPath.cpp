/*
 * Connects a content-folder group to its scanner, with the group as the scanner's delegate, and
 * builds plain items.
 */
#include "Model/Extensions/ExtGroupWithContentPath.h"

#include "Model/Extensions/ExtScannerByContentPath.h"
#include "Model/Extensions/GenericExtItem.h"

std::shared_ptr<ExtScanner> ExtGroupWithContentPath::buildScanner()
{
    auto scanner = std::make_shared<ExtScannerByContentPath>();
    // shared_from_this needs a group already owned by a shared_ptr, so this cannot run in a
    // constructor.
    scanner->setSearchByContentPathDelegate(std::static_pointer_cast<ExtGroupWithContentPath>(shared_from_this()));
    return scanner;
}

std::shared_ptr<GenericExtItem> ExtGroupWithContentPath::buildItemForGroupWithEnableState(
    bool enabled, const QString& path)
{
    return GenericExtItem::create<GenericExtItem>(shared_from_this(), enabled, path);
}
