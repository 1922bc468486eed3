// The main window's start: from the start of the program's process to the
// applications list showing the demo Mac's applications, offscreen; the
// longest stall of the main thread while the main window scans the
// generated Mac (300 applications, about 100,000 entries under ~/Library),
// measured by a main-loop watchdog that ticks every 5 ms; and the list of a
// generated Mac of 2,000 applications: how often it reloads during the
// scan, and its longest frames while searching, sorting and switching
// between applications and leftovers.
//
// While the generated Mac is scanned, the program talks to a loopback HTTPS
// server of the tests' kind that answers every request only after 2 s: the
// news check (a new page to download and unpack) and a report of removed
// items are in flight, with consent, from the start.
//
// The start is timed in a child process of this benchmark, started anew
// for each of five runs, from the moment it is started to the line it
// prints once the list shows the applications; the demo Mac is laid out by
// the demo's own tool first. The scan and the list run in children of
// their own too. Frames are given on the clock and, beside it, as the main
// thread's processor time (the work, which the machine's load does not
// stretch). Prints each run, the median, the longest stall, the list's
// figures, and last "startup/1s ratio: <n>" (the median start over one
// second).
// Beside each start, alternated with it, a bare window is timed the same
// way: a child that makes only a Qt window with a list of the entries of
// the folders the program lists applications from, until that list shows
// them; "start/bare window ratio: <n>" gives the medians' ratio.
// "--timeline" times the starts only, each start printing on stderr the
// status lines of its scan at their milliseconds from its process's start.
#include "GeneratedMac.h"
#include "Preamble.h"
#include "StallSampler.h"
#include "TestHttpsServer.h"
#include "TestZip.h"
#include "Core/AppNotification.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Network/RemoveDataCollector.h"
#include "Network/RemovedItemDataCollected.h"
#include "Network/PromoSettings.h"
#include "Network/ServerCommunication.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/URLSession.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListOutlineView.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/WindowController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int StartRuns = 5;
// The Mac of the list benchmark: 400 vendors of five applications each.
constexpr int ManyVendors = 400;
// The steady clock's nanoseconds at a child's start, for its timeline.
constexpr const char* TimelineVariable = "BRISKO_STARTUP_TIMELINE_ORIGIN";

AppsListVC* shownList()
{
    WindowController* controller = AppDelegate::getMainWindowCtrlOfShared();
    return controller && controller->getApplicationsVC() ? controller->getApplicationsVC()->appsListVC() : nullptr;
}

// The moment the parent started this child, on the steady clock, when it
// asked for a timeline ("--timeline"); 0 otherwise.
qint64 timelineOrigin()
{
    static const qint64 origin = qgetenv(TimelineVariable).toLongLong();
    return origin;
}

qint64 steadyNanoseconds(std::chrono::steady_clock::time_point when = std::chrono::steady_clock::now())
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
}

// Once the list shows, a timeline asked for gives the scan's status lines
// on stderr, each at its milliseconds from the child's start.
void printTimeline()
{
    if (timelineOrigin() == 0)
        return;
    const auto ms = [](qint64 nanoseconds) { return double(nanoseconds - timelineOrigin()) / 1e6; };
    for (const AppReport::TimedLine& line : AppReport::shared().buildTimedStatusHistory())
        std::fprintf(stderr, "%8.2f ms  %s\n", ms(steadyNanoseconds(line.when)), qPrintable(line.line));
    std::fprintf(stderr, "%8.2f ms  (the list shows its rows)\n", ms(steadyNanoseconds()));
}

// The child: the program's own start, until the list shows applications.
int startOnce()
{
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    const bool listed = Platform::RunLoop::runUntil(
        [] {
            const AppsListVC* list = shownList();
            return list && list->isVisible() && list->appContainersOutlineView()->numberOfRows() > 0;
        },
        30.0);
    if (!listed)
        return 1;
    printTimeline();
    std::printf("listed %lld rows\n", static_cast<long long>(shownList()->appContainersOutlineView()->numberOfRows()));
    std::fflush(stdout);
    return 0;
}

// The child: a bare window of the same toolkit listing the entries of the
// folders the applications list is made from, until the list shows them.
int bareWindowOnce()
{
    QMainWindow window;
    auto* list = new QListWidget(&window);
    window.setCentralWidget(list);
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    for (const QString& folder : { QStringLiteral("/Applications"), home + QStringLiteral("/Applications") }) {
        for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
            list->addItem(name);
    }
    window.show();
    const bool listed = Platform::RunLoop::runUntil([list] { return list->isVisible() && list->count() > 0; }, 30.0);
    if (!listed)
        return 1;
    std::printf("listed %d rows\n", list->count());
    std::fflush(stdout);
    return 0;
}

using Watchdog = MainLoopWatchdog;

// When the list reloaded while the scan ran (from its preparation until
// the sizes of every application and leftover are known), read at each
// turn of the main loop.
class ScanReloads {
public:
    ScanReloads()
    {
        auto& center = Platform::NotificationCenter::defaultCenter();
        center.addObserver(
            m_token, AppNotification::PrepareForRescanNotificationName(), [this](const Platform::Notification&) {
                m_phase = Phase::Scanning;
                m_started = -1;
            });
        center.addObserver(m_token, AppNotification::ScanFinishedNotificationName(),
            [this](const Platform::Notification&) { m_phase = Phase::Sizing; });
    }
    ~ScanReloads() { Platform::NotificationCenter::defaultCenter().removeObserver(m_token.get()); }

    void onTurn(qint64 now)
    {
        const AppsListVC* list = shownList();
        const Platform::OutlineView* outline = list ? list->appContainersOutlineView() : nullptr;
        const qsizetype count = outline ? outline->reloadCount() : 0;
        const bool busy = m_phase == Phase::Scanning || m_phase == Phase::Sizing;
        if (busy && m_started < 0)
            m_started = now;
        // The list's own time of its reload, not this turn's: a long turn
        // would shorten the gap after it. Several reloads in one turn were
        // no time apart.
        if (busy && count != m_count) {
            for (qsizetype reload = m_count; reload < count; ++reload)
                m_reloadTimes.push_back(outline->lastReloadTime());
        }
        if (m_phase == Phase::Scanning)
            m_scanned = now;
        if (m_phase == Phase::Sizing && !sizesPending()) {
            m_phase = Phase::Done;
            m_ended = now;
        }
        m_count = count;
    }
    bool finished() const { return m_phase == Phase::Done; }
    size_t count() const { return m_reloadTimes.size(); }
    qint64 scanMilliseconds() const { return m_started < 0 ? 0 : m_scanned - m_started; }
    qint64 sizesMilliseconds() const { return m_started < 0 ? 0 : m_ended - m_scanned; }
    // The shortest time between two reloads, -1 with fewer than two.
    qint64 shortestGap() const
    {
        qint64 gap = -1;
        for (size_t index = 1; index < m_reloadTimes.size(); ++index) {
            const qint64 between = m_reloadTimes[index] - m_reloadTimes[index - 1];
            gap = gap < 0 ? between : std::min(gap, between);
        }
        return gap;
    }

private:
    enum class Phase { Idle, Scanning, Sizing, Done };
    static bool sizesPending()
    {
        const auto manager = AppsListManager::GetInstance();
        return manager->getList()->isHasAppsThatSearchDependencies()
            || manager->getLeftovers()->isHasAppsThatSearchDependencies();
    }

    const std::shared_ptr<int> m_token = std::make_shared<int>(0);
    Phase m_phase = Phase::Idle;
    qint64 m_started = -1;
    qint64 m_scanned = 0;
    qint64 m_ended = 0;
    qsizetype m_count = 0;
    std::vector<qint64> m_reloadTimes;
};

// The main window started on the Mac laid out, watched from its start
// until the sizes of its scan are known and the list has updated once
// more. BRISKO_STALL_STACKS=<ms> samples the main thread's stack while a
// turn of its loop is that late; the report prints what it saw.
class WatchedScan {
public:
    WatchedScan()
        : m_sampler(StallSampler::thresholdFromEnvironment() > 0
                ? std::make_unique<StallSampler>(StallSampler::thresholdFromEnvironment())
                : nullptr)
        , m_watchdog([this](qint64 now) {
            m_reloads.onTurn(now);
            if (m_sampler)
                m_sampler->tick();
        })
    {
    }
    bool run(const std::function<void()>& afterLaunch = {})
    {
        m_delegate.applicationDidFinishLaunching();
        if (afterLaunch)
            afterLaunch();
        const bool finished = Platform::RunLoop::runUntil([&] { return m_reloads.finished(); }, 600.0);
        Platform::RunLoop::runFor(1.5);
        return finished;
    }
    // The stalls' report leaves out those until now.
    void forgetEarlierStalls()
    {
        if (m_sampler)
            m_sampler->forgetEarlierSamples();
    }
    void reportStalls()
    {
        if (m_sampler)
            m_sampler->report(stderr);
    }
    Watchdog& watchdog() { return m_watchdog; }
    const ScanReloads& reloads() const { return m_reloads; }

private:
    std::unique_ptr<StallSampler> m_sampler;
    ScanReloads m_reloads;
    Watchdog m_watchdog;
    AppDelegate m_delegate;
};

// The maker's web site on the loopback address, slow to answer: a new news
// page, the remote switches on, and the two reports' addresses.
class SlowMakersSite {
public:
    static constexpr int AnswerDelayMs = 2000;

    SlowMakersSite()
    {
        const QString zip = QStringLiteral("/promo/mac-brisko/news7.zip");
        answer("/promo/mac-brisko/news2Pro.xml",
            QStringLiteral("<promo><news><version>7</version><url>%1</url></news></promo>")
                .arg(m_server.urlForPath(zip).toString())
                .toUtf8());
        QList<TestZip::Entry> page { { "news.html", "<html><body><p>News</p></body></html>" } };
        for (int index = 0; index < 200; ++index)
            page.append({ QStringLiteral("img/picture%1.png").arg(index).toUtf8(), QByteArray(20000, char(index)) });
        answer(zip, TestZip::archive(page));
        answer("/promo/mac-brisko/settings.dat", R"({"ga-removed": true, "ga-installed": true})");
        answer("/actions/Mondrake/SaveRemovedAppsInfo.php", "saved");
        answer("/actions/Mondrake/SaveInstalledAppsInfo.php", "saved");
        m_server.useAsMakersWebSite();
        NSUserDefaultsSettings::setSendAnonymousData(true);
        // The starts timed before checked the pages already: the checks are due again.
        auto& defaults = Platform::UserDefaults::standardUserDefaults();
        for (const char* key :
            { "PROMO_MANAGER:news-pro:last_update_date", "PROMO_MANAGER:toolvane-pro:last_update_date" })
            defaults.removeObjectForKey(QString::fromLatin1(key));
        defaults.synchronize();
    }
    ~SlowMakersSite()
    {
        auto& defaults = Platform::UserDefaults::standardUserDefaults();
        for (const QString& key : { PromoSettings::kHostKey, Platform::URLSession::kTrustedCertificatesKey })
            defaults.removeObjectForKey(key);
        defaults.synchronize();
    }

    // A removal run that removed one application has just ended.
    void endRemovalRun()
    {
        ServerCommunication::shared().removeDataCollector()->addData(
            RemovedItemDataCollected::CreateWithName(QStringLiteral("Removed"), QStringLiteral("1.0"),
                QStringLiteral("com.example.removed"), RemovedItemDataCollected::DeletedBundleTypeApplication,
                RemovedItemDataCollected::GenerateSourceKeyUsingObject(this)));
        ServerCommunication::shared().sendCollectedRemovedData();
    }

    void report() const
    {
        QStringList paths = m_server.requestedPaths();
        std::fprintf(stderr, "loopback site, every answer after %d ms: %s\n", AnswerDelayMs,
            qPrintable(paths.join(QStringLiteral(", "))));
    }

private:
    void answer(const QString& path, const QByteArray& body)
    {
        m_server.setResponse(path, { 200, body, false, AnswerDelayMs });
    }

    TestHttpsServer m_server;
};

// The child: the main window scanning the generated Mac, the longest time
// the main loop did not come round, and the list's reloads.
int scanWithWatchdog()
{
    const MacPlan plan = planMac();
    if (generateMac(plan, TargetEntries) < 0)
        return 70;
    Platform::RunLoop::runFor(3.0);
    SlowMakersSite site;
    WatchedScan scan;
    const bool finished = scan.run([&] { site.endRemovalRun(); });
    // The transfers of the start end within the scan's last seconds.
    Platform::RunLoop::runFor(2.0 * SlowMakersSite::AnswerDelayMs / 1000.0);
    site.report();
    const Watchdog& watchdog = scan.watchdog();
    const ScanReloads& reloads = scan.reloads();
    std::printf("stall %lld %lld %.1f %zu %lld %lld %lld\n", static_cast<long long>(watchdog.longest()),
        static_cast<long long>(watchdog.elapsed()), watchdog.longestProcessor(), reloads.count(),
        static_cast<long long>(reloads.scanMilliseconds()), static_cast<long long>(reloads.sizesMilliseconds()),
        static_cast<long long>(reloads.shortestGap()));
    std::fflush(stdout);
    scan.reportStalls();
    return finished ? 0 : 1;
}

// The longest frame of a series of changes to the list: each change and
// the painting of what it changed on the window in one turn of the main
// loop, the loop then left to run a little (timers, animations) under the
// watchdog.
struct Frames {
    int count = 0;
    double longest = 0;
    double longestProcessor = 0;
};

void timeFrame(Frames& frames, Watchdog& watchdog, QWidget* window, const std::function<void()>& change)
{
    QTimer::singleShot(0, [&] {
        change();
        QEvent paint(QEvent::UpdateRequest);
        QApplication::sendEvent(window, &paint);
    });
    Platform::RunLoop::runFor(0.06);
    ++frames.count;
    frames.longest = std::max(frames.longest, double(watchdog.longest()));
    frames.longestProcessor = std::max(frames.longestProcessor, watchdog.longestProcessor());
    watchdog.reset();
}

void typeKey(QWidget* field, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

// The child: a generated Mac of 2,000 applications; the list's reloads
// during its scan, then the longest frames of searching, sorting and
// switching between applications and leftovers.
int listOfManyApplications()
{
    const MacPlan plan = planMac(ManyVendors);
    if (generateMac(plan, 0) < 0)
        return 70;
    Platform::RunLoop::runFor(3.0);
    WatchedScan scan;
    if (!scan.run())
        return 1;
    Watchdog& watchdog = scan.watchdog();
    const ScanReloads& reloads = scan.reloads();
    AppsListVC* list = shownList();
    QWidget* window = list->window();
    const qsizetype rows = list->appContainersOutlineView()->numberOfRows();

    scan.forgetEarlierStalls();
    Frames search;
    watchdog.reset();
    const QString typed = QStringLiteral("cobaltno");
    for (const QChar character : typed)
        timeFrame(search, watchdog, window, [&] { typeKey(list->searchTextField(), 0, QString(character)); });
    for (qsizetype index = 0; index < typed.size(); ++index)
        timeFrame(search, watchdog, window, [&] { typeKey(list->searchTextField(), Qt::Key_Backspace, {}); });

    Frames sort;
    for (int type : { 0, 1, 3, 4, 5, 2 })
        timeFrame(sort, watchdog, window, [&] { list->onSortMenuControllerChangedSortType(type); });

    // The switch animates; its frames are the loop's turns until it ends.
    Frames switched;
    for (unsigned state : { 1u, 0u, 1u, 0u }) {
        bool done = false;
        watchdog.reset();
        list->showScreenState(state, true, [&](bool) { done = true; });
        Platform::RunLoop::runUntil([&] { return done; }, 10.0);
        Platform::RunLoop::runFor(0.1);
        ++switched.count;
        switched.longest = std::max(switched.longest, double(watchdog.longest()));
        switched.longestProcessor = std::max(switched.longestProcessor, watchdog.longestProcessor());
    }
    std::printf("list %lld %zu %lld %lld %lld %.1f %.1f %.1f %.1f %.1f %.1f\n", static_cast<long long>(rows),
        reloads.count(), static_cast<long long>(reloads.scanMilliseconds()),
        static_cast<long long>(reloads.sizesMilliseconds()), static_cast<long long>(reloads.shortestGap()),
        search.longest, search.longestProcessor, sort.longest, sort.longestProcessor, switched.longest,
        switched.longestProcessor);
    std::fflush(stdout);
    scan.reportStalls();
    return 0;
}

// Runs this program again with the argument; answers the milliseconds from
// its start to its first line, and that line. A child that samples its
// stalls prints them before it ends.
std::pair<double, QString> runChild(const QString& argument, int timeoutMs)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    if (timelineOrigin() != 0) {
        environment.insert(QString::fromLatin1(TimelineVariable), QString::number(steadyNanoseconds()));
        child.setProcessEnvironment(environment);
    }
    child.start(QCoreApplication::applicationFilePath(), { argument });
    if (!child.waitForStarted(10000))
        return { -1, {} };
    while (!child.canReadLine() && child.state() == QProcess::Running)
        child.waitForReadyRead(timeoutMs);
    const double elapsed = millisecondsSince(start);
    const QString line = QString::fromUtf8(child.readLine()).trimmed();
    if (StallSampler::thresholdFromEnvironment() > 0)
        child.waitForFinished(120000);
    child.kill();
    child.waitForFinished(5000);
    return { line.isEmpty() ? -1 : elapsed, line };
}

// The figures a child prints on its line after the word; none when it
// printed no such line.
std::vector<double> childFigures(const QString& argument, const QString& word, int count)
{
    const QStringList words = runChild(argument, 600000).second.split(QLatin1Char(' '));
    if (words.size() != count + 1 || words.first() != word)
        return {};
    std::vector<double> fields;
    for (int index = 1; index <= count; ++index)
        fields.push_back(words.at(index).toDouble());
    return fields;
}

// Empties /Applications and ~/Library, for a Mac laid out anew.
void removeTheMac()
{
    const QString library = PathsGenerator::GetInstance().getHomeDirectory() + QStringLiteral("/Library");
    for (const QString& folder : { QStringLiteral("/Applications"), library }) {
        const QDir directory(folder);
        for (const QFileInfo& entry : directory.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == QLatin1String("--bare")) {
        QApplication application(argc, argv);
        return bareWindowOnce();
    }
    if (mode == QLatin1String("--start") || mode == QLatin1String("--scan") || mode == QLatin1String("--list")) {
        QApplication application(argc, argv);
        if (const int status = Bench::preamble("startup", Bench::BundleOnly))
            return status;
        if (mode == QLatin1String("--start"))
            return startOnce();
        return mode == QLatin1String("--scan") ? scanWithWatchdog() : listOfManyApplications();
    }

    // "--stall-stacks <ms>": the children sample the main thread's stack
    // while their loop is that late (StallSampler.h).
    if (mode == QLatin1String("--stall-stacks") && argc > 2)
        qputenv("BRISKO_STALL_STACKS", argv[2]);
    // "--timeline": only the starts, each child printing its scan's status
    // lines with their times from its start.
    const bool timelineOnly = mode == QLatin1String("--timeline");
    if (timelineOnly)
        qputenv(TimelineVariable, "1");
    QCoreApplication application(argc, argv);
    if (const int status = Bench::preamble("startup", Bench::InSandbox))
        return status;
    QProcess demo;
    demo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/demomac"), {});
    if (!demo.waitForFinished(120000) || demo.exitCode() != 0) {
        std::fprintf(stderr, "startup: the demo Mac could not be laid out (build the demomac target first)\n");
        return 66;
    }
    // A Mac's files are not all a second old.
    Platform::RunLoop::runFor(3.0);

    std::vector<double> starts;
    std::vector<double> bares;
    for (int run = 0; run < StartRuns; ++run) {
        const auto [milliseconds, line] = runChild(QStringLiteral("--start"), 30000);
        if (milliseconds < 0) {
            std::fprintf(stderr, "startup: the list never showed the applications\n");
            return 70;
        }
        const auto [bareMilliseconds, bareLine] = runChild(QStringLiteral("--bare"), 30000);
        if (bareMilliseconds < 0) {
            std::fprintf(stderr, "startup: the bare window never showed its list\n");
            return 70;
        }
        std::printf("start %d: %.1f ms (%s), bare window %.1f ms (%s)\n", run + 1, milliseconds, qPrintable(line),
            bareMilliseconds, qPrintable(bareLine));
        starts.push_back(milliseconds);
        bares.push_back(bareMilliseconds);
    }
    const double start = median(starts);
    const double bare = median(bares);
    std::printf("start to the listed applications: %.1f ms, a bare window listing the same folders: %.1f ms "
                "(medians of %d)\n",
        start, bare, StartRuns);
    std::printf("start/bare window ratio: %.2f\n", start / bare);
    std::fflush(stdout);
    if (timelineOnly)
        return 0;

    const std::vector<double> stall = childFigures(QStringLiteral("--scan"), QStringLiteral("stall"), 7);
    if (stall.empty()) {
        std::fprintf(stderr, "startup: the scan of the generated Mac did not finish\n");
        return 70;
    }
    std::printf("longest main-thread stall while scanning the generated Mac: %.0f ms, its work %.1f ms of "
                "processor time (over %.0f ms: the scan %.1f s, then its sizes %.1f s)\n",
        stall[0], stall[2], stall[1], stall[4] / 1000.0, stall[5] / 1000.0);
    std::printf("list reloads during the scan and its sizes: %.0f, at least %.0f ms apart\n", stall[3], stall[6]);
    std::fflush(stdout);

    // The list of many applications, on a Mac of its own.
    removeTheMac();
    const std::vector<double> list = childFigures(QStringLiteral("--list"), QStringLiteral("list"), 11);
    if (list.empty()) {
        std::fprintf(stderr, "startup: the list of many applications did not come\n");
        return 70;
    }
    std::printf("list of %.0f rows: reloads during the scan (%.1f s) and its sizes (%.1f s): %.0f, at least %.0f ms "
                "apart\n",
        list[0], list[2] / 1000.0, list[3] / 1000.0, list[1], list[4]);
    std::printf("list of %.0f rows, longest frame (its work in processor time): search %.1f ms (%.1f), sort %.1f ms "
                "(%.1f), category switch %.1f ms (%.1f)\n",
        list[0], list[5], list[6], list[7], list[8], list[9], list[10]);
    std::printf("startup/1s ratio: %.3f\n", start / 1000.0);
    return 0;
}
