#include "Core/Quelmar.h"

#include "Core/AlertGenerator.h"
#include "Core/CrashReporterAlertPresenter.h"
#include "Core/CrashReporterRecord.h"
#include "Core/CrashReporterRecordFile.h"
#include "Core/NSBundleInfo.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/ThreadBacktraces.h"

#include <QDebug>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <mutex>
#include <typeinfo>
#include <unistd.h>

namespace {

std::atomic<bool> g_logsOn { false };
std::mutex g_mutex;
std::shared_ptr<AlertGenerator> g_alertGenerator;
std::shared_ptr<CrashReporterAlertPresenter> g_presenter;

std::terminate_handler g_previousTerminateHandler = nullptr;
bool g_terminateHandlerSaved = false;

// The crash signals. SIGPIPE is left out on purpose: it is ignored instead.
constexpr int kCrashSignals[]
    = { SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGFPE, SIGBUS, SIGSEGV, SIGSYS, SIGALRM, SIGXCPU, SIGXFSZ };
struct sigaction g_previousActions[NSIG];
struct sigaction g_previousBrokenPipeAction;
std::mutex g_installMutex; // held while the handlers are installed or put back
bool g_installed = false; // under g_installMutex

// Room to run the handler when the crash is a stack overflow.
alignas(16) char g_alternateStack[64 * 1024];

void diagnostic(const char* line)
{
    if (g_logsOn)
        qInfo().noquote() << line;
}

QString demangle(const char* name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromUtf8(status == 0 && readable ? readable : name);
    std::free(readable);
    return result;
}

QString backtraceText()
{
    void* frames[128];
    const int count = backtrace(frames, 128);
    char** symbols = backtrace_symbols(frames, count);
    QString text;
    for (int i = 0; symbols && i < count; ++i)
        text += QString::fromUtf8(symbols[i]) + QLatin1Char('\n');
    std::free(symbols);
    return text;
}

void describeCurrentException(QString* className, QString* reason)
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) {
        *className = QStringLiteral("std::terminate");
        *reason = QStringLiteral("terminate called without an active exception");
        return;
    }
    *className = demangle(type->name());
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& exception) {
        *reason = QString::fromUtf8(exception.what());
    } catch (...) {
        *reason = QStringLiteral("an exception of type %1").arg(*className);
    }
}

// Once the user has answered the alert, the process ends with status 0 a
// fifth of a second later, on the reporter's own queue. The crashed thread
// waits meanwhile (a terminate handler must not return); should the queue
// never run, it ends the process itself after a few seconds. Nothing is
// torn down on the way out: the program is in no state to run destructors.
[[noreturn]] void exitAfterAlert()
{
    static std::shared_ptr<Platform::DispatchQueue> queue
        = Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.Quelmar"));
    queue->after(0.2, [] {
        std::fflush(nullptr);
        _exit(0);
    });
    for (int i = 0; i < 50; ++i) {
        const timespec pause { 0, 100 * 1000 * 1000 };
        nanosleep(&pause, nullptr);
    }
    std::fflush(nullptr);
    _exit(0);
}

void onTerminate()
{
    if (CrashReporterRecordFile::claimRecord()) {
        QString className;
        QString reason;
        describeCurrentException(&className, &reason);
        const QByteArray text = CrashReporterRecord::exceptionRecordText(CrashReporterRecordFile::header(), className,
            reason, CrashReporterRecordFile::threadDescription(), backtraceText(),
            Platform::ThreadBacktraces::otherThreads());
        CrashReporterRecordFile::writeRecord(text);
        if (Platform::DispatchQueue::isMainThread()) {
            diagnostic("Exception occured on main thread");
            const auto record = CrashReporterRecord::fromText(text);
            const auto generator = Quelmar::currentAlertGenerator();
            if (record && generator && generator->showAlertWith(*record, true))
                exitAfterAlert();
        } else {
            diagnostic("Exception occured NOT on main thread");
        }
    }
    // A terminate handler never returns, so the one that was there before
    // runs last; it ends the process (SIGABRT), which writes no second record.
    if (g_previousTerminateHandler)
        g_previousTerminateHandler();
    std::abort();
}

void onSignal(int signalNumber, siginfo_t* info, void* context)
{
    const struct sigaction& previous = g_previousActions[signalNumber];
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction)
            previous.sa_sigaction(signalNumber, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signalNumber);
    }

    if (CrashReporterRecordFile::claimRecord())
        CrashReporterRecordFile::writeSignalRecord(signalNumber, info);
    else
        CrashReporterRecordFile::waitForRecord();

    // End with the signal's own status: the default action, raised again. It
    // is delivered as soon as this handler returns (a fault simply recurs).
    struct sigaction defaultAction { };
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signalNumber, &defaultAction, nullptr);
    raise(signalNumber);
}

QByteArray recordHeader()
{
    const auto bundle = Platform::Bundle::mainBundle();
    return QStringLiteral("Bundle Identifier: %1\nApp Version: %2 (%3)\n")
        .arg(bundle->bundleIdentifier(), NSBundleInfo::appReleaseVersion(*bundle),
            NSBundleInfo::appBuildVersion(*bundle))
        .toUtf8();
}

void ignoreBrokenPipes()
{
    struct sigaction current { };
    sigaction(SIGPIPE, nullptr, &current);
    g_previousBrokenPipeAction = current;
    // Someone else's handler stays; only the default (ending the process) goes.
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL) {
        struct sigaction ignore { };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
    }
}

} // namespace

Quelmar& Quelmar::shared()
{
    static Quelmar instance;
    return instance;
}

void Quelmar::start()
{
    Quelmar& manager = shared();
    auto generator = std::make_shared<AlertGenerator>();
    {
        std::lock_guard lock(g_mutex);
        g_alertGenerator = generator;
    }
    {
        std::lock_guard installing(g_installMutex);
        if (!g_installed) {
            g_installed = true;
            const QString path = CrashReporterRecordFile::defaultPath();
            const auto pending = CrashReporterRecord::fromText(CrashReporterRecordFile::readPendingRecord(path));
            CrashReporterRecordFile::prepare(path, recordHeader());
            manager.setFallHandlers();
            if (pending)
                generator->showAlertWith(*pending, false);
        }
    }
    diagnostic("Crash reporter is loaded");
}

void Quelmar::setFallHandlers()
{
    if (g_logsOn)
        qInfo().noquote() << QStringLiteral("prev is nil:%1").arg(g_terminateHandlerSaved ? 0 : 1);
    g_previousTerminateHandler = std::set_terminate(onTerminate);
    g_terminateHandlerSaved = true;

    stack_t alternate {};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof(g_alternateStack);
    sigaltstack(&alternate, nullptr);

    ignoreBrokenPipes();
    for (int signalNumber : kCrashSignals) {
        struct sigaction previous { };
        sigaction(signalNumber, nullptr, &previous);
        // A signal the program chose to ignore is no crash.
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_sigaction = onSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(signalNumber, &action, &g_previousActions[signalNumber]);
    }
}

void Quelmar::uninstallForTesting()
{
    std::lock_guard installing(g_installMutex);
    if (!g_installed)
        return;
    g_installed = false;
    for (int signalNumber : kCrashSignals) {
        struct sigaction current { };
        sigaction(signalNumber, nullptr, &current);
        // Only the handler start() put in place; an ignored signal it left.
        if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == onSignal)
            sigaction(signalNumber, &g_previousActions[signalNumber], nullptr);
        g_previousActions[signalNumber] = {};
    }
    sigaction(SIGPIPE, &g_previousBrokenPipeAction, nullptr);
    if (g_terminateHandlerSaved)
        std::set_terminate(g_previousTerminateHandler);
    g_previousTerminateHandler = nullptr;
    g_terminateHandlerSaved = false;
    stack_t none {};
    none.ss_flags = SS_DISABLE;
    sigaltstack(&none, nullptr);
    CrashReporterRecordFile::closeForTesting();
}

void Quelmar::turnOnLogs()
{
    g_logsOn = true;
}

void Quelmar::turnOffLogs()
{
    g_logsOn = false;
}

bool Quelmar::logsAreOn()
{
    return g_logsOn;
}

void Quelmar::setAlertPresenter(std::shared_ptr<CrashReporterAlertPresenter> presenter)
{
    std::lock_guard lock(g_mutex);
    g_presenter = std::move(presenter);
}

std::shared_ptr<CrashReporterAlertPresenter> Quelmar::alertPresenter()
{
    std::lock_guard lock(g_mutex);
    if (!g_presenter)
        g_presenter = std::make_shared<CrashReporterAlertPresenter>();
    return g_presenter;
}

std::shared_ptr<AlertGenerator> Quelmar::currentAlertGenerator()
{
    std::lock_guard lock(g_mutex);
    return g_alertGenerator;
}
