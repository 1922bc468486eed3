#include "Model/Removal/UnifiedRemoveItem.h"

#include "Model/Removal/UnifiedRemoveItemListener.h"

void UnifiedRemoveItem::removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    if (!listener)
        return;
    // NSFeatureUnsupportedError: the item has no remover of its own.
    const Platform::Error error(Platform::Error::CocoaDomain, 3328,
        { { Platform::Error::LocalizedDescriptionKey, QStringLiteral("The item cannot be removed.") } });
    listener->onUnifiedItem(weak_from_this().lock(), false, error);
}
