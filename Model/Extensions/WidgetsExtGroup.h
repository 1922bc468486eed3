#pragma once

#include "Model/Extensions/WidgetExtItem.h"
#include "Model/Extensions/ExtGroupWithContentPath.h"

// The widgets of the user's and the system's folders.
class WidgetsExtGroup : public ExtGroupWithContentPathOf<WidgetExtItem> { };
