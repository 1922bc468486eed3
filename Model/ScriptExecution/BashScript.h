#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A script builder: the text of a bash script and how it must be run.
class BashScript {
public:
    virtual ~BashScript() = default;

    // The script must run with administrator rights.
    virtual bool requireAdminPrivileges() const = 0;
    // buildScript may be called on a background queue; when false it is
    // called on the main queue.
    virtual bool allowBackgroundBuild() const = 0;
    // The complete text of the script.
    virtual QString buildScript() = 0;

    // Why the script must not run at all (a path that cannot be placed in
    // it exactly and safely); asked after buildScript, and a task with a
    // refusal fails with it instead of running. None for a script that may
    // run.
    virtual std::optional<Platform::Error> scriptRefusal() const { return std::nullopt; }
};

// Builds the script's text on the queue its builder allows (the global
// queue, else the main queue), always later, and hands the text on there.
void buildScriptInBackgroundIfAllowed(
    const std::shared_ptr<BashScript>& script, std::function<void(const QString& text)> continuation);
