#pragma once

#include "Model/Extensions/InternetPluginExtItem.h"
#include "Model/Extensions/ExtGroupWithContentPath.h"

// The internet plug-ins of the user's and the system's folders.
class InternetPluginsExtGroup : public ExtGroupWithContentPathOf<InternetPluginExtItem> { };
