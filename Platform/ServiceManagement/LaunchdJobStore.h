#pragma once

#include "Platform/Foundation/Error.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace Platform {

// The launchd jobs of the sandbox: which jobs are loaded in the user's and
// the system's domains, and which are disabled by override ("launchctl -w").
// The launchctl stand-in changes it; the program reads it as the Mac's
// ServiceManagement job dictionaries. Kept as property lists in
// "/private/var/db/com.apple.xpc.launchd/": "loaded.plist" ({"user": {label:
// job}, "system": {…}}), "disabled.plist" (system) and "disabled.<uid>.plist"
// (the user's), each changed under a lock.
class LaunchdJobStore {
public:
    enum class Domain { User, System };

    static QString folder();

    // The loaded jobs of the domain, in label order: dictionaries with
    // "Label", "ProgramArguments", "OnDemand" and, when the job's property
    // list has it, "EnableTransactions". Jobs are not started here, so no
    // job has a "PID".
    static QList<QVariantMap> copyAllJobDictionaries(Domain domain);
    static std::optional<QVariantMap> jobDictionary(Domain domain, const QString& label);

    // The job dictionary loading that property list gives; none when it has
    // no "Label" text.
    static std::optional<QVariantMap> jobFromPropertyList(const QVariantMap& plist);
    static bool loadJob(Domain domain, const QVariantMap& job, Error* error = nullptr);
    static bool unloadJob(Domain domain, const QString& label, Error* error = nullptr);

    // The override of a job's "Disabled" key; none when there is none.
    static std::optional<bool> disabledOverride(Domain domain, const QString& label);
    static bool setDisabledOverride(Domain domain, const QString& label, bool disabled, Error* error = nullptr);

    // The user whose domain "User" is: the invoking user under sudo
    // (SUDO_UID), else the caller.
    static uint32_t userId();
};

} // namespace Platform
