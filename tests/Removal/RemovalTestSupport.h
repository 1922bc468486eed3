#pragma once

#include "Model/Removal/UnifiedRemoveFileItem.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"
#include "Model/Removal/UnifiedRemovedInfoCheckListener.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Model/Removal/UnifiedRemoverProgressListener.h"

#include <QProcess>
#include <QString>
#include <QVariantMap>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class BashScript;

namespace RemovalTest {

// The built helper program, running for one test: it receives the file
// messages of the main program and says what it heard.
class RunningHelper {
public:
    RunningHelper();
    ~RunningHelper();
    RunningHelper(const RunningHelper&) = delete;
    RunningHelper& operator=(const RunningHelper&) = delete;

    static QString bundlePath();

    bool isReady() const { return m_ready; }
    // Every line the helper wrote so far.
    QStringList lines();
    // The paths of every "exclude-paths" message heard so far, in order.
    QStringList excludedPaths();
    int clearMessages();
    // Waits (running the main loop) until the helper heard so many clear
    // messages; false after the time is up.
    bool waitForClearMessages(int count, double seconds = 20);

private:
    QProcess m_process;
    QByteArray m_output;
    bool m_ready = false;
};

// A file or folder that removes itself through the file remover and
// remembers what it was told. With a gate, its removal waits (on the
// engine's remove queue) until the gate opens.
class TestFileItem : public UnifiedRemoveFileItem {
public:
    explicit TestFileItem(QString path)
        : m_path(std::move(path))
    {
    }

    QString getUnifiedRemoveFileItemPath() const override { return m_path; }
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override;
    void onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>& error) override;

    void closeGate();
    void openGate();
    // Waits until the removal began; false after the time is up.
    bool waitUntilStarted(double seconds = 10);

    int starts() const { return m_starts.load(); }
    std::vector<bool> outcomes() const;
    std::optional<Platform::Error> lastError() const;

private:
    QString m_path;
    std::atomic<int> m_starts { 0 };
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_gateClosed = false;
    std::vector<bool> m_outcomes;
    std::optional<Platform::Error> m_lastError;
};

// Records the one report of a removal, in the mode it was made with.
class ReportRecorder : public UnifiedRemoveItemListener {
public:
    explicit ReportRecorder(bool toTrash)
        : m_toTrash(toTrash)
    {
    }
    bool isNeedRemoveToTrash() const override { return m_toTrash; }
    void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>&, bool removeCompleted,
        const std::optional<Platform::Error>& error) override
    {
        ++reports;
        success = removeCompleted;
        lastError = error;
    }
    int reports = 0;
    bool success = false;
    std::optional<Platform::Error> lastError;

private:
    bool m_toTrash;
};

// The party that is asked about the privileged retry: it answers as told
// and notes each question's only-applications flag.
class RetryQuestions : public UnifiedRemovedInfoCheckListener {
public:
    RetryQuestions(bool toTrash, bool answer)
        : m_toTrash(toTrash)
        , m_answer(answer)
    {
    }
    bool isNeedRemoveToTrash() const override { return m_toTrash; }
    void askAboutAbilityToRemoveWithTextAboutRemovingOnlyApps(
        bool onlyApps, std::function<void(bool)> completion) override
    {
        questions.push_back(onlyApps);
        completion(m_answer);
    }
    void onUnifiedRemoveErrorInfosWasResolvedAndRemoved(
        const std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>>&) override
    {
    }
    std::vector<bool> questions;

private:
    bool m_toTrash;
    bool m_answer;
};

// What the progress listener of a run heard, on the main thread.
class ProgressRecorder : public UnifiedRemoverProgressListener {
public:
    void onUnifiedRemover(const std::shared_ptr<UnifiedRemover>& remover,
        const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items) override;

    struct Call {
        std::vector<std::shared_ptr<UnifiedRemoveItem>> items;
        uint64_t processed = 0;
        bool onMainThread = false;
    };
    std::vector<Call> calls;
};

// Runs the engine over the items and waits for its completion; answers the
// number of completions seen (one, unless something is wrong).
int runToCompletion(const std::shared_ptr<UnifiedRemover>& remover, const UnifiedRemover::Items& items,
    const std::shared_ptr<UnifiedRemoverProgressListener>& listener, double seconds = 30);

QString home();
QString trash();

// Writes a file (with its folders).
void writeFile(const QString& path, const QByteArray& content = QByteArrayLiteral("x"));
bool existsWithoutFollowing(const QString& path);
QString caches();

// Runs the script as the program would and waits for it; true when it
// succeeded.
bool runScript(const std::shared_ptr<BashScript>& script);

// A Dock tile of the kind the Dock's preferences hold.
QVariantMap dockTile(const QString& urlString, int type, const QString& bundleID);
// What the Dock stand-in wrote each time it started and read its tiles.
QStringList dockLog();
// The folder of the built stand-in programs (the Dock and its keeper).
QString standIns();

// Writes the entry's immutable flags as root would, "schg" too, which only
// root may change (no flags clears them); false when that failed.
bool setFlagsAsRoot(const QString& path, uint32_t flags);

// An application bundle whose executable is a copy of sleep, so that it can
// run as that application; answers the executable's path.
QString makeApplication(const QString& path, const QString& bundleID, const QString& name);

// An application's executable, running for as long as the object lives
// (unless something ends it first).
class RunningProgram {
public:
    explicit RunningProgram(const QString& executable);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    bool waitForEnd() { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(20000); }

private:
    QProcess m_process;
};

} // namespace RemovalTest
