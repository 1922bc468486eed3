/*
 * Builds the login item scanner for this group and ranks the items by kind, session entries at 0
 * and helpers at 1.
 */
#include "Model/Extensions/LoginItemsExtGroup.h"

#include "Model/Extensions/ExtScannerLoginItems.h"
#include "Model/Extensions/LoginItemExtItem.h"

std::shared_ptr<ExtScanner> LoginItemsExtGroup::buildScanner()
{
    auto scanner = std::make_shared<ExtScannerLoginItems>();
    scanner->setGroup(shared_from_this());
    scanner->setContentPath(contentPath());
    return scanner;
}

int LoginItemsExtGroup::kindRankOfItem(const GenericExtItem& item) const
{
    // An item of another class fails the cast and ranks 0 too.
    const auto* loginItem = dynamic_cast<const LoginItemExtItem*>(&item);
    return loginItem && loginItem->isSandboxedLoginItem() ? 1 : 0;
}
