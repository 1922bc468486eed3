#include "Views/Details/AppDepExtensionsVC.h"

#include "Core/ValueTracker.h"

const std::shared_ptr<ValueTracker>& AppDepExtensionsVC::sizeLabelMaxWidthTracker()
{
    static const std::shared_ptr<ValueTracker> tracker = ValueTracker::createMaxValueTracker();
    return tracker;
}

const std::shared_ptr<ValueTracker>& AppDepExtensionsVC::openButtonTrailingToCellTracker()
{
    static const std::shared_ptr<ValueTracker> tracker = ValueTracker::createNewValueTracker();
    return tracker;
}
