#pragma once

#include "Model/ScriptExecution/BashScript.h"
#include "Model/ScriptExecution/BashTaskExecutionResult.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class AppleScriptsManager2Delegate;
class BashTaskListener;
class BashTaskStartBehaviour;
struct BashTaskFactory;

// One run of one script: its text is built (in the background when the
// builder allows), written as "script.sh" into a fresh folder private to
// the user, started by the behaviour chosen at creation, its result handed
// to the completion on the main queue at most once, and the folder removed
// when the script has ended.
class BashTask : public std::enable_shared_from_this<BashTask> {
public:
    explicit BashTask(const BashTaskFactory& factory);
    virtual ~BashTask();
    BashTask(const BashTask&) = delete;
    BashTask& operator=(const BashTask&) = delete;

    // Starts once; a second call is ignored.
    virtual void startWithListener(const std::shared_ptr<BashTaskListener>& listener);
    virtual void deliverResult(const BashTaskExecutionResult& result);
    // Removes the task's folder, then tells the listener on the main queue.
    virtual void cleanUp();

    const std::shared_ptr<BashScript>& script() const { return m_script; }
    bool isStarted() const { return m_isStarted; }
    // The task's folder once created; null before.
    QString shellScriptFolderPath() const;
    const QString& scriptFileName() const { return m_scriptFileName; }
    const QString& outputFileName() const { return m_outputFileName; }
    // Where the script's end writes its exit status.
    QString exitStatusPath() const;
    const std::optional<double>& timeout() const { return m_timeout; }
    const std::shared_ptr<BashTaskStartBehaviour>& behaviour() const { return m_behaviour; }

    // Put before every script: it gives the run's record marker to the
    // script's record writers (and the function brisko_report_error CODE
    // MESSAGE, which writes a record), and writes the script's exit status
    // into the status file when it ends, so that a failed command is a
    // failed task whatever the script printed.
    static QString scriptPreamble(const QByteArray& marker, const QString& statusPath);

private:
    void writeScript(const QString& text);
    void startScript(const QString& scriptPath);
    void failBeforeRunning(const Platform::Error& error);

    std::weak_ptr<BashTaskListener> m_listener;
    std::weak_ptr<AppleScriptsManager2Delegate> m_appleScriptDelegate;
    std::atomic<bool> m_isStarted { false };
    std::shared_ptr<BashScript> m_script;
    std::function<void(const BashTaskExecutionResult&)> m_completion; // main queue only
    QString m_shellScriptFolder; // written before the start, then only read
    const QString m_scriptFileName = QStringLiteral("script.sh");
    const QString m_outputFileName = QStringLiteral("output.txt");
    const QString m_exitStatusFileName = QStringLiteral("exit-status");
    // Random for each run: only the run's own record writers know it.
    QByteArray m_recordMarker;
    std::optional<double> m_timeout;
    std::shared_ptr<BashTaskStartBehaviour> m_behaviour;
};
