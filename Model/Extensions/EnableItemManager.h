#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class LaunchAgentExtItem;
class LoginItemExtItem;

// Switches extensions on and off: launch agents and daemons through
// "launchctl load -wF" and "unload -wF" of their property list (a system
// daemon with the administrator's rights), and helper login items inside
// applications through a launchd job description written for the
// occasion into the user's Caches folder. Every path reaches launchctl as
// one argument of its own. Removes a session login item by name through
// System Events. Main thread; the completions come on the main queue, once
// the item shows the state the command left.
class EnableItemManager {
public:
    using Completion = std::function<void(bool performed)>;
    using RemoveCompletion = std::function<void(bool success, std::optional<Platform::Error> error)>;

    static EnableItemManager& sharedManager();

    void enableLaunchAgentItem(const std::shared_ptr<LaunchAgentExtItem>& item, Completion completion);
    void disableLaunchAgentItem(const std::shared_ptr<LaunchAgentExtItem>& item, Completion completion);
    // A helper whose job description cannot be written fails at once, on
    // the calling thread.
    void enableSandboxedLoginItem(const std::shared_ptr<LoginItemExtItem>& item, Completion completion);
    void disableSandboxedLoginItem(const std::shared_ptr<LoginItemExtItem>& item, Completion completion);
    // Nothing runs for an empty name, which counts as done.
    void removeNonSandboxedLoginItemWithName(const QString& name, RemoveCompletion completion);

    // The job description of the helper with the identifier, made from the
    // resource "template.plist": its program is the helper's bundle as the
    // registry knows it now; none when the helper or the template cannot
    // be found.
    std::optional<QVariantMap> createLoginItemSetupDictionaryForBundleID(const QString& bundleID) const;
    // The description written to "~/Library/Caches/<identifier>.plist", a
    // file made afresh (never one that was there, never through a link)
    // in a folder of the user's own; null when it cannot be, or for an
    // identifier that would leave the folder.
    QString createLoginItemSetupPlistForBundleID(const QString& bundleID) const;
    // The system's version is 10.9 or older.
    static bool is10_9andOlder();

private:
    EnableItemManager() = default;
    void changeLaunchAgent(const std::shared_ptr<LaunchAgentExtItem>& item, bool enable, Completion completion);
    void changeSandboxedLoginItem(const std::shared_ptr<LoginItemExtItem>& item, bool enable, Completion completion);
};
