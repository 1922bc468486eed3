#include "Model/Removal/RootFileRemover.h"

std::shared_ptr<RootFileRemover> RootFileRemover::init()
{
    return std::make_shared<RootFileRemover>();
}

void RootFileRemover::remove(const std::vector<std::shared_ptr<RootFileRemoveItem>>& items, bool permanently,
    const std::shared_ptr<UnifiedRemovedInfoCheckListener>& listener, std::function<void()> completion)
{
    (void)items;
    (void)permanently;
    (void)listener;
    if (completion)
        completion();
}
