#pragma once

#include <QString>

#include <functional>
#include <memory>

// One request about one application path: find it in the lists (after a
// partial rescan when needed), then select it whole for removal or reset
// its selection, and maybe show it with the selected-items filter on.
class AddAppTask {
public:
    // Hears whether the application was found.
    using Completion = std::function<void(bool found)>;

    static std::shared_ptr<AddAppTask> init() { return std::make_shared<AddAppTask>(); }

    QString path;
    bool isNeedUninstall = false;
    bool isNeedReset = false;
    bool isNeedTurnOnSelectedFilter = false;
    // The path lies in the Trash.
    bool isFromTrash = false;
    Completion completionHandler;
};
