/*
 * Carries the choices for one row and passes itself to the row's initWithFactory, which gives null
 * when no item was set.
 */
#include "Model/Removal/RemoveDisplayAppItemFactory.h"

#include "Model/Removal/RemoveDisplayAppItem.h"

std::shared_ptr<RemoveDisplayAppItemFactory> RemoveDisplayAppItemFactory::init()
{
    return std::make_shared<RemoveDisplayAppItemFactory>();
}

std::shared_ptr<RemoveDisplayAppItem> RemoveDisplayAppItemFactory::createDisplayItem() const
{
    return RemoveDisplayAppItem::initWithFactory(*this);
}
