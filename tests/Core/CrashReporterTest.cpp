#include "Core/AlertGenerator.h"
#include "Core/CacheManager.h"
#include "Core/CrashReporterAlertPresenter.h"
#include "Core/CrashReporterRecord.h"
#include "Core/CrashReporterRecordFile.h"
#include "Core/EmailGenerator.h"
#include "Core/NSBundleInfo.h"
#include "Core/Quelmar.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Workspace/URLOpener.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QUrlQuery>

#include <atomic>
#include <csignal>
#include <functional>
#include <pthread.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace CrashReporterTestFile {

namespace {

// A missing file and an empty one both give an empty array, so the checks for emptiness below
// accept either.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens and closes the file for each line, so that a line is out of the process before a crash or
// _exit can lose it.
void appendLine(const QString& path, const QByteArray& line)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line + '\n');
}

// Runs the body in a forked copy of this process and answers its wait
// status. The copy never returns into the test.
int runInChild(const std::function<void()>& body)
{
    // Only the calling thread exists in the child, and what the body installs there, such as
    // handlers, presenters and openers, never reaches the parent.
    const pid_t child = fork();
    if (child == 0) {
        // Deliberate crashes should not litter the disk with core files.
        const rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
        body();
        // Leaves without running exit handlers or static destructors, which belong to the parent's
        // test run. A body that was meant to crash and did not shows up as exit 0.
        _exit(0);
    }
    int status = 0;
    // Waits without a time limit, so a child that never ends also holds up the test.
    waitpid(child, &status, 0);
    return status;
}

QString describe(int status)
{
    if (WIFSIGNALED(status))
        return QStringLiteral("signal %1").arg(WTERMSIG(status));
    return QStringLiteral("exit %1").arg(WEXITSTATUS(status));
}

// Answers every alert at once with a fixed answer. In the same process the alerts can be read from
// the vector; a forked child passes a marker path, since its vector is lost with it.
class RecordingPresenter : public CrashReporterAlertPresenter {
public:
    explicit RecordingPresenter(CrashReporterAlertAnswer answer = {}, QString markerPath = {})
        : m_answer(answer)
        , m_markerPath(std::move(markerPath))
    {
    }
    CrashReporterAlertAnswer runCrashAlert(const CrashReporterAlert& alert) override
    {
        alerts.push_back(alert);
        if (!m_markerPath.isEmpty())
            appendLine(m_markerPath, alert.messageText.toUtf8());
        return m_answer;
    }
    std::vector<CrashReporterAlert> alerts;

private:
    CrashReporterAlertAnswer m_answer;
    QString m_markerPath;
};

class RecordingOpener : public Platform::URLOpener {
public:
    explicit RecordingOpener(QString markerPath = {})
        : m_markerPath(std::move(markerPath))
    {
    }
    bool openURL(const QUrl& url) override
    {
        urls.push_back(url);
        // The encoded form holds no raw line break, so one URL stays one line in the marker file.
        if (!m_markerPath.isEmpty())
            appendLine(m_markerPath, url.toEncoded());
        return true;
    }
    bool launchApplication(const QString& bundlePath) override
    {
        // Launches are kept in memory only, so a launch in a forked child cannot be seen by the
        // parent.
        launches.push_back(bundlePath);
        return true;
    }
    std::vector<QUrl> urls;
    std::vector<QString> launches;

private:
    QString m_markerPath;
};

class CrashReporterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each case starts the reporter as a program just launched does.
        Quelmar::uninstallForTesting();
        // The alert is shown at most once in a process. All tests here may share one process, so
        // the mark has to be cleared for each.
        AlertGenerator::resetAlertShownForTesting();
        recordPath = CrashReporterRecordFile::defaultPath();
        // With an empty path the marker would become a file called .marker in the current folder.
        ASSERT_FALSE(recordPath.isEmpty());
        markerPath = recordPath + ".marker";
        QFile::remove(recordPath);
        QFile::remove(markerPath);
    }
    void TearDown() override
    {
        Platform::URLOpener::setShared(nullptr);
        Quelmar::setAlertPresenter(nullptr);
        Quelmar::uninstallForTesting();
    }

    // What a fresh launch sees of the settings another process wrote.
    static void relaunchSettings() { Platform::UserDefaults::resetStandardUserDefaults(); }

    QString recordPath;
    QString markerPath;
};

void throwLogicError()
{
    // The ampersand is there on purpose: it must reach the mail body without splitting the query
    // of the link.
    throw std::logic_error("main boom & more");
}

// An exception leaving a noexcept function ends the program, as one that
// nothing catches does; the test framework would catch it otherwise.
void callWithoutCatching(void (*function)()) noexcept
{
    function();
}

// Volatile, so the compiler cannot take the recursion as endless and reshape it.
volatile bool g_keepRecursing = true;

int recurseForever(int depth)
{
    // The array makes each frame large, and reading it after the inner call keeps that call from
    // becoming a jump that uses no stack.
    volatile char frame[256];
    frame[0] = char(depth);
    if (!g_keepRecursing)
        return frame[0];
    return recurseForever(depth + 1) + frame[0];
}

void nullWrite()
{
    // The pointer itself is volatile; otherwise the compiler could see the null and drop or
    // replace the write.
    int* volatile pointer = nullptr;
    *pointer = 1;
}

} // namespace

TEST_F(CrashReporterTest, CrashesEndWithTheirOwnStatusAndLeaveARecord)
{
    // The signal numbers in the expected text are those of Linux. Code 1 for the null write is the
    // system's code for an address that is not mapped. The stack overflow can only leave a record
    // if the handler runs on a stack of its own, and an exception that nothing catches ends in
    // abort, hence SIGABRT.
    const struct {
        const char* name;
        std::function<void()> crash;
        int signal;
        std::vector<const char*> expected;
    } cases[] = {
        { "raised SIGSEGV", [] { raise(SIGSEGV); }, SIGSEGV,
            { "Class Name: SIGSEGV", ", signo 11, ", "\n\nThreads: \n\n" } },
        { "null write", nullWrite, SIGSEGV, { "Signal error. Code 1, errno 0, signo 11" } },
        { "stack overflow", [] { recurseForever(0); }, SIGSEGV, { "signo 11" } },
        { "abort", [] { std::abort(); }, SIGABRT, { "Class Name: SIGABRT", "signo 6" } },
        { "bus error", [] { raise(SIGBUS); }, SIGBUS, { "signo 7" } },
        { "uncaught exception on another thread",
            [] { std::thread([] { throw std::runtime_error("background boom"); }).join(); }, SIGABRT,
            { "Class Name: std::runtime_error", "Exception Reason: background boom\n\n" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A record left by the case before must not pass for this one's.
        QFile::remove(recordPath);
        QFile::remove(markerPath);
        const QString marker = markerPath;
        const int status = runInChild([&] {
            Quelmar::setAlertPresenter(std::make_shared<RecordingPresenter>(CrashReporterAlertAnswer {}, marker));
            Quelmar::start();
            c.crash();
        });
        // The reporter must not swallow the crash: after writing the record the process still has
        // to die of the original signal, so that whoever started it sees the true cause.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << describe(status).toStdString();

        const QByteArray text = readFile(recordPath);
        const auto record = CrashReporterRecord::fromText(text);
        ASSERT_TRUE(record.has_value()) << text.toStdString();
        for (const char* expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << expected << "\nin:\n" << text.toStdString();
        // Crashes on the main thread must say so. The case that crashes elsewhere is excused by
        // the word thread in its name, so the wording of the names matters here.
        EXPECT_TRUE(text.contains("(main thread)") || std::string(c.name).find("thread") != std::string::npos);
        // A backtrace follows, one frame a line.
        const qsizetype framesAt = text.indexOf(record->isException() ? "Exception Reason" : "Threads:");
        // In a signal record the heading and the blank line after it account for two line breaks,
        // so five mean at least three frames.
        EXPECT_GE(text.mid(framesAt).count('\n'), 5) << text.toStdString();
        // Ten minutes either way allow for a slow run but catch a time in the wrong unit or zone.
        EXPECT_LE(qAbs(record->crashDate().secsTo(QDateTime::currentDateTimeUtc())), 600);
        // Nothing is shown by the crashing process itself.
        EXPECT_FALSE(QFile::exists(markerPath));
    }
}

TEST_F(CrashReporterTest, SignalCrashIsOfferedAtTheNextStart)
{
    const int status = runInChild([] {
        Quelmar::start();
        raise(SIGSEGV);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << describe(status).toStdString();

    auto presenter
        = std::make_shared<RecordingPresenter>(CrashReporterAlertAnswer { CrashReporterAlertAnswer::ReportUs });
    auto opener = std::make_shared<RecordingOpener>();
    Quelmar::setAlertPresenter(presenter);
    Platform::URLOpener::setShared(opener);
    // The settings held in memory were read before the child ran; without this the checks on the
    // crash count could see old values.
    relaunchSettings();
    Quelmar::start();

    // Checked right after start(), without running an event loop: the offer is made inside the
    // call.
    ASSERT_EQ(presenter->alerts.size(), 1u);
    const CrashReporterAlert& alert = presenter->alerts.front();
    EXPECT_EQ(alert.messageText, "The application Brisko quit unexpectedly.");
    EXPECT_EQ(alert.informativeText,
        "Mac OS X and other applications are not affected.\n\nClick Relaunch to launch the application again. "
        "Click Report Us to see more details and send report to the developers for improving the application.");
    EXPECT_EQ(alert.buttonTitles, (QStringList { "Relaunch", "Report Us...", "Ignore" }));
    EXPECT_FALSE(alert.showsSuppressionButton);
    EXPECT_EQ(CacheManager::crashesCount(), 1);
    EXPECT_FALSE(CacheManager::sendCrashReportsDisabled());
    EXPECT_TRUE(opener->launches.empty()); // this run is the relaunch

    ASSERT_EQ(opener->urls.size(), 1u);
    const QUrl url = opener->urls.front();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "support@oruvex.com");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("SUBJECT", QUrl::FullyDecoded), "Brisko Crash Report");
    const QString body = query.queryItemValue("BODY", QUrl::FullyDecoded);
    const auto bundle = Platform::Bundle::mainBundle();
    // The start of the body is compared literally, up to the date; what varies from run to run is
    // left to the pattern below.
    const QString expectedStart
        = QStringLiteral("Bundle Identifier: %1\nApp Version: %2 (%3)\nCrashes Count: 1\nDate: ")
              .arg(bundle->bundleIdentifier(), NSBundleInfo::appReleaseVersion(*bundle),
                  NSBundleInfo::appBuildVersion(*bundle));
    EXPECT_TRUE(body.startsWith(expectedStart)) << body.toStdString();
    const QRegularExpression lines(
        "\nDate: \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d\nSystem Uptime\\(s\\): \\d+\nClass Name: SIGSEGV\nThread: \\d+");
    EXPECT_TRUE(lines.match(body).hasMatch()) << body.toStdString();
    EXPECT_TRUE(body.contains(", signo 11, status ")) << body.toStdString();
    // The version is escaped because its dots would otherwise match any character, and the final $
    // makes sure that nothing follows the system line.
    EXPECT_TRUE(QRegularExpression("\n\nSent from:\nBrisko v"
        + QRegularExpression::escape(NSBundleInfo::appReleaseVersion(*bundle)) + "\nOS X [^\n]+\n$")
                    .match(body)
                    .hasMatch())
        << body.toStdString();
    // The record keeps the crash time as a plain number; the mail shows it as a date instead, not
    // in addition.
    EXPECT_FALSE(body.contains("Crash Time:"));

    // Offered once: the file is empty again.
    EXPECT_TRUE(readFile(recordPath).isEmpty());
}

TEST_F(CrashReporterTest, UncaughtExceptionOnTheMainThreadIsOfferedAtOnce)
{
    const QString marker = markerPath;
    QElapsedTimer clock;
    clock.start();
    const int status = runInChild([marker] {
        // The answer Report Us makes the child write two marker lines: the alert's message first,
        // then the mail link.
        Quelmar::setAlertPresenter(std::make_shared<RecordingPresenter>(
            CrashReporterAlertAnswer { CrashReporterAlertAnswer::ReportUs }, marker));
        Platform::URLOpener::setShared(std::make_shared<RecordingOpener>(marker));
        Quelmar::start();
        // Another thread, waiting: the record lists it with its frames,
        // under the name it has given itself before the throw.
        static std::atomic<bool> named { false };
        // The thread is detached and sleeps for good, so it is certain to exist when the exception
        // is recorded.
        std::thread([] {
            pthread_setname_np(pthread_self(), "idle-worker");
            named = true;
            for (;;)
                pause();
        }).detach();
        // Without this wait the exception could be thrown before the thread has its name, and the
        // search for it below would fail now and then.
        while (!named)
            usleep(1000);
        callWithoutCatching(throwLogicError);
    });
    // The answer ends the process normally, a moment after the alert.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status).toStdString();
    // The clock covers the child's whole life, so this sets only a lower limit to the time between
    // start and end.
    EXPECT_GE(clock.elapsed(), 200);

    // Two lines give three parts, the last one empty, because each line ends in a line break.
    const QList<QByteArray> markerLines = readFile(markerPath).split('\n');
    ASSERT_GE(markerLines.size(), 2);
    EXPECT_EQ(markerLines[0], "The application Brisko quit unexpectedly.");
    const QUrl url = QUrl::fromEncoded(markerLines[1]);
    const QString body = QUrlQuery(url).queryItemValue("BODY", QUrl::FullyDecoded);
    EXPECT_TRUE(body.contains("\nClass Name: std::logic_error\n")) << body.toStdString();
    EXPECT_TRUE(body.contains("\n\nException Reason: main boom & more\n\n")) << body.toStdString();
    EXPECT_TRUE(body.contains("Crashes Count: 1\n"));
    const qsizetype others = body.indexOf("\n\nOther threads: \n\n");
    ASSERT_GT(others, body.indexOf("Exception Reason:")) << body.toStdString();
    const QRegularExpression worker("\nThread \\d+ \"idle-worker\":\n([^\n]+)\n");
    // The search starts at the heading of the other threads, so the crashed thread's own section
    // cannot supply the match.
    const QRegularExpressionMatch match = worker.match(body, others);
    ASSERT_TRUE(match.hasMatch()) << body.mid(others).toStdString();
    EXPECT_NE(match.captured(1), "(no frames)");
    // The crashed thread's own frames are those at the throw point.
    const QRegularExpressionMatch crashed = QRegularExpression("\nThread: (\\d+) \\(main thread\\)\n").match(body);
    ASSERT_TRUE(crashed.hasMatch()) << body.toStdString();
    // If the crashed thread is given as "Thread: 812 (main thread)", no entry 'Thread 812 "' may
    // follow among the others; it would only show the frames of the reporting code.
    EXPECT_FALSE(body.mid(others).contains("\nThread " + crashed.captured(1) + " \""));

    // Offered already: the next start has nothing to offer.
    EXPECT_TRUE(readFile(recordPath).isEmpty());
    auto presenter = std::make_shared<RecordingPresenter>();
    Quelmar::setAlertPresenter(presenter);
    relaunchSettings();
    Quelmar::start();
    EXPECT_TRUE(presenter->alerts.empty());
    // Still 1: the child counted the crash when it showed the alert, and the second start adds
    // nothing.
    EXPECT_EQ(CacheManager::crashesCount(), 1);
}

TEST_F(CrashReporterTest, AHandlerInstalledBeforeRunsFirstWithTheSameArguments)
{
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    // A signal handler is a plain function and can capture nothing, so it finds its data in
    // statics. They are filled before the fork, and the child inherits them.
    static int s_writeEnd;
    static char s_recordPath[4096];
    s_writeEnd = channel[1];
    // Kept as plain characters so that the handler can call stat without touching Qt strings,
    // whose memory allocation is not allowed in a signal handler.
    qstrncpy(s_recordPath, recordPath.toUtf8().constData(), sizeof(s_recordPath));

    const int status = runInChild([] {
        struct sigaction earlier { };
        earlier.sa_flags = SA_SIGINFO;
        sigemptyset(&earlier.sa_mask);
        earlier.sa_sigaction = [](int signalNumber, siginfo_t* info, void*) {
            struct stat record { };
            // The four numbers are the signal, its code, the value sent along and the size of the
            // record file, with -1 when there is no such file.
            const int seen[4] = { signalNumber, info->si_code, info->si_value.sival_int,
                stat(s_recordPath, &record) == 0 ? int(record.st_size) : -1 };
            (void)!write(s_writeEnd, seen, sizeof(seen));
        };
        // Must come before start(), which has to remember this handler and call it in addition to
        // its own work.
        sigaction(SIGALRM, &earlier, nullptr);
        Quelmar::start();
        sigval value {};
        value.sival_int = 42;
        // Unlike raise, sigqueue carries a value; 42 arriving in the earlier handler proves that
        // the original signal information was passed on.
        sigqueue(getpid(), SIGALRM, value);
        pause();
    });
    // As long as the parent keeps its own write end open, a read would block instead of reporting
    // the end if the child wrote nothing.
    close(channel[1]);
    int seen[4] = {};
    ASSERT_EQ(read(channel[0], seen, sizeof(seen)), ssize_t(sizeof(seen)));
    close(channel[0]);
    EXPECT_EQ(seen[0], SIGALRM);
    EXPECT_EQ(seen[1], SI_QUEUE);
    EXPECT_EQ(seen[2], 42);
    // Zero and not -1: SetUp removed the file, so start() has already created it, still empty.
    EXPECT_EQ(seen[3], 0); // the record was not written yet
    // The earlier handler returns normally, and the process must nevertheless end with the signal.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << describe(status).toStdString();
    EXPECT_TRUE(readFile(recordPath).contains("signo 14"));
}

TEST_F(CrashReporterTest, BrokenPipesAndIgnoredSignalsAreNoCrash)
{
    const struct {
        const char* name;
        std::function<int()> run; // the child's exit status when it survives
    } cases[] = {
        { "write to a closed pipe fails with EPIPE",
            [] {
                int channel[2];
                if (pipe(channel) != 0)
                    return 3;
                close(channel[0]);
                // By default this write would end the child with SIGPIPE; it has to return -1
                // instead, so that ordinary error handling can deal with it.
                const ssize_t written = write(channel[1], "x", 1);
                return written == -1 && errno == EPIPE ? 0 : 4;
            } },
        { "a signal ignored before the start stays ignored",
            [] {
                signal(SIGALRM, SIG_IGN);
                Quelmar::start();
                raise(SIGALRM);
                return 0;
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = runInChild([&] {
            Quelmar::start();
            // The result of the case becomes the exit status: 0 is success, while 3 (no pipe) and
            // 4 (unexpected write result) tell the failures apart.
            _exit(c.run());
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(status).toStdString();
        EXPECT_TRUE(readFile(recordPath).isEmpty());
    }
}

TEST_F(CrashReporterTest, AFileThatIsNoRecordIsNotOffered)
{
    QFile file(recordPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line is that of a real record, so a check of the beginning alone would be fooled.
    // The file is rejected, not counted, and emptied all the same.
    file.write("Bundle Identifier: x\nsomething else entirely\n");
    file.close();
    auto presenter = std::make_shared<RecordingPresenter>();
    Quelmar::setAlertPresenter(presenter);
    Quelmar::start();
    EXPECT_TRUE(presenter->alerts.empty());
    EXPECT_EQ(CacheManager::crashesCount(), 0);
    EXPECT_TRUE(readFile(recordPath).isEmpty());
}

TEST_F(CrashReporterTest, AlertAnswersDecideSettingsRelaunchAndReport)
{
    const auto record = CrashReporterRecord::fromText(
        "Bundle Identifier: b\nApp Version: 1 (2)\nCrash Time: 1700000000\nClass Name: SIGILL\nThread: 1\n\n"
        "Signal error. Code 0, errno 0, signo 4, status 0\n\nThreads: \n\nframe\n");
    ASSERT_TRUE(record.has_value());
    using A = CrashReporterAlertAnswer;
    // The first four fields are the input, the last three the expected outcome. In the fourth row
    // reports are already enabled, so no box is shown and the checked answer changes nothing;
    // Relaunch in a process that is ending launches the application. The last row has the same
    // button in a process that goes on, and nothing is launched because the application is already
    // running.
    const struct {
        bool disabledBefore;
        bool checked;
        int button;
        bool processIsEnding;
        bool disabledAfter;
        bool launches;
        bool mails;
    } cases[] = {
        { false, false, A::Ignore, true, false, false, false },
        { true, false, A::Ignore, false, true, false, false }, // box shown, left unchecked
        { true, true, A::ReportUs, false, false, false, true }, // box shown and checked
        { false, true, A::Relaunch, true, false, true, false },
        { false, false, A::Relaunch, false, false, false, false },
    };
    // The count lives in the settings and grows from case to case, so the third case, the one that
    // mails, expects "Crashes Count: 3".
    qint64 count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "before " << c.disabledBefore << " checked " << c.checked << " button "
                                        << c.button << " ending " << c.processIsEnding);
        // Lets each case count as a new process; without it only the first would show an alert.
        AlertGenerator::resetAlertShownForTesting();
        CacheManager::setSendCrashReportsDisabled(c.disabledBefore);
        auto presenter = std::make_shared<RecordingPresenter>(A { c.button, c.checked });
        auto opener = std::make_shared<RecordingOpener>();
        Quelmar::setAlertPresenter(presenter);
        Platform::URLOpener::setShared(opener);

        AlertGenerator generator;
        EXPECT_TRUE(generator.showAlertWith(*record, c.processIsEnding));
        ASSERT_EQ(presenter->alerts.size(), 1u);
        EXPECT_EQ(presenter->alerts[0].showsSuppressionButton, c.disabledBefore);
        EXPECT_EQ(presenter->alerts[0].suppressionButtonTitle, "Send Crash Reports to Oruvex automatically");
        EXPECT_EQ(CacheManager::sendCrashReportsDisabled(), c.disabledAfter);
        EXPECT_EQ(CacheManager::crashesCount(), ++count);
        EXPECT_EQ(opener->launches.size(), c.launches ? 1u : 0u);
        if (c.launches) {
            EXPECT_EQ(opener->launches[0], Platform::Bundle::mainBundle()->bundlePath());
        }
        ASSERT_EQ(opener->urls.size(), c.mails ? 1u : 0u);
        if (c.mails) {
            const QString body = QUrlQuery(opener->urls[0]).queryItemValue("BODY", QUrl::FullyDecoded);
            EXPECT_TRUE(body.startsWith(
                QString("Bundle Identifier: b\nApp Version: 1 (2)\nCrashes Count: %1\nDate: ").arg(count)))
                << body.toStdString();
        }

        // A second crash of the same process shows nothing and counts nothing.
        EXPECT_FALSE(generator.showAlertWith(*record, c.processIsEnding));
        // The totals from the first call are unchanged, so neither the alert nor the counter was
        // touched again.
        EXPECT_EQ(presenter->alerts.size(), 1u);
        EXPECT_EQ(CacheManager::crashesCount(), count);
    }
}

TEST_F(CrashReporterTest, MailLinkCarriesSubjectAndBodyIntact)
{
    auto opener = std::make_shared<RecordingOpener>();
    Platform::URLOpener::setShared(opener);
    // Each sign here has a meaning in a link: & and = divide the query, # ends it, % begins an
    // escape, and + is often read as a space. The words at the end would pass for a second subject
    // and body if the ampersand were not encoded.
    const QString tricky = QString::fromUtf8("a&b=c+d#e?f%g/h;i\n\"j\" caf\u00e9 \U0001F600 SUBJECT=x&BODY=y");
    // Without a type the subject is the application's name alone. In the last case the placeholder
    // is replaced by that name and the name is put in front as well, so it appears twice.
    const struct {
        QString type;
        QString body;
        QString subject;
        QString bodyStart;
    } cases[] = {
        { "Crash Report", tricky, "Brisko Crash Report", tricky },
        { QString(), QString(), "Brisko", QString() },
        { "#appname# Note", "x", "Brisko Brisko Note", "x" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject.toStdString());
        opener->urls.clear();
        const QUrl url = EmailGenerator().createEmailOfType(c.type, c.body);
        ASSERT_EQ(opener->urls.size(), 1u);
        EXPECT_EQ(opener->urls[0], url);
        ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
        EXPECT_TRUE(url.toEncoded().startsWith("mailto:support@oruvex.com?SUBJECT=")) << url.toEncoded().toStdString();
        const QUrlQuery query(url);
        // Exactly two items: an ampersand left raw in the body would cut it short and add more.
        EXPECT_EQ(query.queryItems().size(), 2);
        EXPECT_EQ(query.queryItemValue("SUBJECT", QUrl::FullyDecoded), c.subject);
        const QString body = query.queryItemValue("BODY", QUrl::FullyDecoded);
        EXPECT_TRUE(body.startsWith(c.bodyStart + "\n\nSent from:\nBrisko v")) << body.toStdString();
    }
}

TEST_F(CrashReporterTest, EncodedStringEncodesEveryReservedCharacter)
{
    // Each sign becomes a percent sign and its code in hexadecimal, so "!" with code 0x21 gives
    // %21.
    EXPECT_EQ(EmailGenerator::encodedString("!*'();:@&=+$,/?%#[]"),
        "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
    // A space must be %20, since mail programs may show a plus sign as it is. The accented letter
    // is encoded byte by byte in UTF-8, C3 and A9, and the four signs at the end are left alone.
    EXPECT_EQ(EmailGenerator::encodedString(QString::fromUtf8("a b\n\u00e9-._~")), "a%20b%0A%C3%A9-._~");
}

} // namespace CrashReporterTestFile
