// The helper at rest and at work: the program `Brisko Helper` runs in the
// sandbox, as its login item starts it, next to a Trash of 5,000 entries
// (files, and folders holding a file each). For 60 s nothing happens: its
// processor time (user and system, from /proc) against those 60 s shows
// that nothing polls, and its resident memory what it holds. Then an
// application is moved to the Trash, and the time from that change to the
// line the helper logs when its panel shows is set against the 2.0 s the
// Trash must stay quiet first (five times, the median).
//
// Prints the figures and last "helper/idle ratio: <x>" (processor time over
// the idle 60 s; goal at most 0.001). Goals: resident memory at most 40 MB,
// panel time at most 1.2 times the settling.
#include "Preamble.h"

#include "Core/PathsGenerator.h"
#include "Platform/Dispatch/RunLoop.h"
#include "tests/fixtures/SampleMac.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int TrashEntries = 5000;
constexpr int IdleSeconds = 60;
constexpr int PanelRuns = 5;
constexpr double Settling = 2.0;

// User and system time of the process, in seconds.
double processorSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis, from the state.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks;
}

// A line of /proc/<pid>/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(qint64 pid, const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return -1;
}

class Helper {
public:
    explicit Helper(const QString& executable)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brisko.helper.panel.info=true"));
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{message}"));
        // The panel closes itself so that the next run opens a new one.
        environment.insert(QStringLiteral("BRISKO_TEST_HELPER_PANEL_ANSWER"), QStringLiteral("closeButton"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(executable, {});
    }
    ~Helper()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint64 pid() const { return m_process.processId(); }
    // Waits for a line holding the text; false after the time.
    bool waitFor(const QByteArray& text, double seconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            while (m_process.canReadLine()) {
                if (m_process.readLine().contains(text))
                    return true;
            }
            m_process.waitForReadyRead(10);
        }
        return false;
    }

private:
    QProcess m_process;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (const int status = Bench::preamble("helper", Bench::InSandbox))
        return status;
    const QString executable = QCoreApplication::applicationDirPath()
        + QStringLiteral("/../Brisko.app/Contents/Library/LoginItems/Brisko Helper.app/Contents/MacOS/Brisko Helper");
    if (!QFile::exists(executable)) {
        std::fprintf(stderr, "helper: no helper at %s (build the BriskoHelper target first)\n", qPrintable(executable));
        return 66;
    }
    SampleMac mac;
    for (int index = 0; index < TrashEntries; ++index) {
        if (index % 2 == 0)
            mac.addFile(QStringLiteral("~/.Trash/file %1.txt").arg(index), 100);
        else
            mac.addFolder(QStringLiteral("~/.Trash/folder %1").arg(index), 100);
    }
    for (int run = 0; run < PanelRuns; ++run) {
        mac.addApplication({ .name = QStringLiteral("Probe %1").arg(run),
            .bundleId = QStringLiteral("com.probe.app%1").arg(run),
            .folder = QStringLiteral("~/Desktop") });
    }
    Platform::Error error;
    if (!mac.build(&error)) {
        std::fprintf(stderr, "helper: the Mac could not be laid out: %s\n", qPrintable(error.localizedDescription()));
        return 70;
    }

    Helper helper(executable);
    if (!helper.waitFor(" started.", 30.0)) {
        std::fprintf(stderr, "helper: the helper did not start\n");
        return 70;
    }
    // Its start is not part of the rest.
    QThread::sleep(3);
    const double before = processorSeconds(helper.pid());
    QThread::sleep(IdleSeconds);
    const double idle = processorSeconds(helper.pid()) - before;
    const double resident = statusMegabytes(helper.pid(), "VmRSS");

    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    std::vector<double> panels;
    for (int run = 0; run < PanelRuns; ++run) {
        const QString name = QStringLiteral("Probe %1.app").arg(run);
        QElapsedTimer clock;
        clock.start();
        if (!QDir().rename(home + QStringLiteral("/Desktop/") + name, home + QStringLiteral("/.Trash/") + name)) {
            std::fprintf(stderr, "helper: %s could not be moved to the Trash\n", qPrintable(name));
            return 70;
        }
        if (!helper.waitFor("panel shown", 30.0)) {
            std::fprintf(stderr, "helper: no panel for %s\n", qPrintable(name));
            return 70;
        }
        panels.push_back(clock.elapsed() / 1000.0);
        // The panel closes itself within half a second.
        QThread::msleep(1500);
    }
    std::sort(panels.begin(), panels.end());
    const double panel = panels[panels.size() / 2];
    const double peak = statusMegabytes(helper.pid(), "VmHWM");

    std::printf("Trash entries: %d\n", TrashEntries);
    std::printf("processor time while idle for %d s: %.3f s\n", IdleSeconds, idle);
    std::printf("resident memory: %.1f MB after the idle time, %.1f MB at most (goal <= 40 MB)\n", resident, peak);
    std::printf("panel after the last Trash change: %.2f s median of %d (runs %.2f to %.2f s)\n", panel, PanelRuns,
        panels.front(), panels.back());
    std::printf("helper/panel ratio: %.2f (against the %.1f s settling; goal <= 1.2)\n", panel / Settling, Settling);
    std::printf("helper/idle ratio: %.5f\n", idle / IdleSeconds);
    return 0;
}
