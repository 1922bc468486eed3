#pragma once

#include <QString>

#include <functional>

// Asked for access to the Application Scripts folder when the packaged
// handler cannot be placed there. The continue handler receives whether the
// user granted access (then placing is tried again).
class AppleScriptsManager2Delegate {
public:
    virtual ~AppleScriptsManager2Delegate() = default;
    virtual void appleScriptsManagerNeedAccessToScriptsFolderWithFolder(
        const QString& folderPath, std::function<void(bool granted)> continueHandler)
        = 0;
};
