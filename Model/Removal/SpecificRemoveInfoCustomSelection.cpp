/*
 * Creates a selection through the PassKey constructor, moving the application and its file list
 * into the new object.
 */
#include "Model/Removal/SpecificRemoveInfoCustomSelection.h"

std::shared_ptr<SpecificRemoveInfoCustomSelection> SpecificRemoveInfoCustomSelection::initWithItem(
    std::shared_ptr<AppsListEntry> item, Dependencies dependencies)
{
    return std::make_shared<SpecificRemoveInfoCustomSelection>(PassKey {}, std::move(item), std::move(dependencies));
}
