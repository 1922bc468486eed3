#pragma once

#include "Model/Extensions/ScreenSaverExtItem.h"
#include "Model/Extensions/ExtGroupWithContentPath.h"

// The screen savers of the user's and the system's folders.
class ScreenSaversExtGroup : public ExtGroupWithContentPathOf<ScreenSaverExtItem> { };
