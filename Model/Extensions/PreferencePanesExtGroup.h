#pragma once

#include "Model/Extensions/PreferencePanesExtItem.h"
#include "Model/Extensions/ExtGroupWithContentPath.h"

// The preference panes of the user's and the system's folders.
class PreferencePanesExtGroup : public ExtGroupWithContentPathOf<PreferencePanesExtItem> { };
