#include "Model/Extensions/GenericExtItem.h"

#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"

void GenericExtItem::addRepresentationToRemoveDisplayInfo(const std::shared_ptr<RemoverDisplayInfo>& info)
{
    if (info)
        info->addRemoveDisplayItem(buildRemoveDisplayItem());
}
