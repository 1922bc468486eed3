#pragma once

#include "Model/ScriptExecution/BashScript.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// A script of one fixed text, and the catalogue of the one-line commands
// the program runs: a pause, opening a file, the Dock's settings, the
// preferences daemon, launchctl commands, and the automations of Finder,
// System Preferences and System Events (AppleScript in an osascript
// here-document whose errors come back as error records).
//
// Every path, name and word placed in these commands goes through
// ShellPath; the launchctl commands take their words, never a command text.
class CustomBashScript : public BashScript {
public:
    using BoolCompletion = std::function<void(bool)>;
    using Completion = std::function<void()>;

    // The text is run as it is (the knowledge base's own scripts).
    CustomBashScript(QString script, bool requireAdminPrivileges);
    // A script that must not run, for the refusal (it builds no text).
    CustomBashScript(Platform::Error refusal, bool requireAdminPrivileges);
    // The text, or the first refusal when there is one.
    static std::shared_ptr<CustomBashScript> make(
        const QString& text, const std::optional<Platform::Error>& refusal, bool requireAdminPrivileges = false);

    bool requireAdminPrivileges() const override { return m_requireAdminPrivileges; }
    void setRequireAdminPrivileges(bool value) { m_requireAdminPrivileges = value; }
    bool allowBackgroundBuild() const override { return true; }
    QString buildScript() override { return m_script; }
    std::optional<Platform::Error> scriptRefusal() const override { return m_refusal; }

    // "sleep <seconds>"; seconds must be a plain decimal number, else the
    // script is refused.
    static std::shared_ptr<CustomBashScript> waitSeconds(const QString& seconds);
    // "open -- <path>".
    static std::shared_ptr<CustomBashScript> open(const QString& path);

    static void runBashTaskToSynchronizeDockDefaultsUsingPlistAtPath(const QString& path, BoolCompletion completion);
    static void runKillAllPreferences();
    // The command's words (program first), each quoted; the completion
    // receives whether it ran and succeeded.
    static void changeLoginItemsByCode(const QStringList& command, BoolCompletion completion);
    static void changeLaunchAgentByCode(const QStringList& command, bool usingPrivileges, BoolCompletion completion);

    static void removeUserLoginItemWithName(
        const QString& name, std::function<void(bool success, std::optional<Platform::Error> error)> completion);
    static void openPrefPaneInSystemPreferencesById(
        const QString& paneId, QObject* parentWindow, Completion completion);
    static void openInFinderFolderWithPath(const QString& path, Completion completion);
    static void revealInFinderPath(const QString& path, Completion completion);
    static void openLoginItemsInSystemPreferencesWithCompletion(Completion completion);
    static void preloadPreferencesLoginItemsWithCompletion(Completion completion);

    // The AppleScript command texts, as run.
    enum class Application { Finder, SystemPreferences, SystemEvents };
    static QString appleScriptCommand(
        Application application, const std::optional<QString>& value, const QString& bodyLine, bool activate);
    // The words as one shell line.
    static QString commandLine(const QStringList& words);

    // Code of the refusal to let this program send Apple events.
    static constexpr qint64 kNotAuthorizedToSendAppleEvents = -1743;

private:
    static void runCommandScript(const std::shared_ptr<CustomBashScript>& script, BoolCompletion completion);
    static void runPane(const QString& paneId, QObject* parentWindow, Completion completion);

    QString m_script;
    bool m_requireAdminPrivileges;
    std::optional<Platform::Error> m_refusal;
};
