#pragma once

#include "Model/ScriptExecution/AppleScript.h"
#include "Model/ScriptExecution/ScriptExecutionParameters.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppleScriptsManager2Delegate;
class QObject;

namespace Platform {
class OpenPanel;
}

// Runs the program's packaged handlers from the user's Application Scripts
// folder of the application ("~/Library/Application Scripts/<bundle id>").
// The handler is decoded from its bundle resource and written afresh for
// every run, exclusively (never a file already there, never through a
// link) under a name of its own, so that runs may overlap; it is deleted
// once its run has answered. When it cannot be written, the delegate is
// asked to get access to the folder. Completions always come on the main
// queue, at most once; any failure gives (false, none), with the handler's
// error when the handler itself failed.
class AppleScriptsManager2 {
public:
    using Completion = ScriptExecutionParameters::Completion;

    static AppleScriptsManager2& shared();

    void executeScript(const AppleScript& script, const QStringList& arguments,
        const std::shared_ptr<AppleScriptsManager2Delegate>& delegate, Completion completion);
    // Places a handler file and hands on its path, or none.
    void prepareScriptFile(const AppleScript& script, const std::shared_ptr<AppleScriptsManager2Delegate>& delegate,
        std::function<void(std::optional<QString> path)> then);

    static QString applicationScriptsFolder();

    // Asks for access to the folder, as a sheet on the window: an open panel
    // in that folder that chooses folders only, with the message "Grant
    // access to selected folder" and the button "Grant Access". Choosing
    // that very folder is what grants the access: the folder of the user's
    // own becomes writable to them again; another folder grants nothing.
    // The completion gets the panel's response (ModalResponseOK, 1, when
    // confirmed) on the main queue. The caller keeps the panel while shown.
    std::shared_ptr<Platform::OpenPanel> showScriptsFolderAccessPanel(
        const QString& folder, QObject* window, std::function<void(long response)> completion);

private:
    AppleScriptsManager2() = default;
    static std::optional<QString> placeHandler(const AppleScript& script, bool& mayAskForAccess);
    static void run(const QString& path, const QStringList& arguments, Completion completion);
};
