#pragma once

#include <QString>

// The files through which the privileged launcher and its root daemon talk,
// all in one conversation folder private to the user.
struct BashSudoLauncherPathSettings {
    QString conversationURL; // the folder
    QString scriptURL; // "script.sh": the wrapper of the current task
    QString tempOutputURL; // "completion_tmp": its output while it runs
    QString completionURL; // "completion.msgtoc": its output once it ran
    QString terminationURL; // "ptermflag.msgtoas": the daemon is to end

    static BashSudoLauncherPathSettings inFolder(const QString& folder)
    {
        return { folder, folder + QStringLiteral("/script.sh"), folder + QStringLiteral("/completion_tmp"),
            folder + QStringLiteral("/completion.msgtoc"), folder + QStringLiteral("/ptermflag.msgtoas") };
    }
};
