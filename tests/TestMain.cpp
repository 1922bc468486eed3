// Entry point of every test executable.
//
// A test may build and remove trees at the real Mac paths ("/Applications",
// "~/Library", ...), so it must never run on the host itself: when the process
// is not inside a sandbox yet it re-executes itself under macbox, in a fresh
// private root of its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtGlobal>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FreshStart.h"
#include "Network/PromoSettings.h"
#include "Platform/Dispatch/ProcessExit.h"
#include "TestSupport.h"
#include "ThreadMisuseCheck.h"

#ifdef BRISKO_TEST_WIDGETS
#include "Views/Details/UnremovedFileHintWC.h"
#include "Views/Dialogs/AppGroupHelpWC.h"
#include "Views/Dialogs/HowToUseAppOverlayVC.h"
#include "Views/Dialogs/WatcherOfferWC.h"
#include "Network/UI/NetworkWindows.h"
#include "Network/UI/NewsDialogWC.h"
#include "Network/UI/SendAnonymousDataWC.h"
#include "Network/UI/ToolvaneDialogWC.h"
#include "Views/Dialogs/Preferences/PreferencesWC.h"
#include "Views/Dialogs/SupportDialogWC.h"

#include <QApplication>
#endif

namespace {

[[noreturn]] void reexecInSandbox(int argc, char** argv)
{
    char self[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) {
        perror("readlink /proc/self/exe");
        _exit(70);
    }
    // Widget tests save screenshots here: the one writable folder of the
    // build tree inside the sandbox.
    const char* screenshots = BRISKO_BINARY_DIR "/screenshots";
    mkdir(screenshots, 0755);
    std::vector<const char*> args { BRISKO_MACBOX_PATH, "--ro", BRISKO_SOURCE_DIR, "--ro", BRISKO_BINARY_DIR, "--rw",
        screenshots };
#ifdef BRISKO_TEST_VOLUMES_FILE
    // The volumes the area's tests need, each "NAME,flags" (see macbox).
    static const char* const volumes[] = {
#include BRISKO_TEST_VOLUMES_FILE
    };
    for (const char* volume : volumes) {
        args.push_back("--volume");
        args.push_back(volume);
    }
#endif
    args.push_back("--");
    args.push_back(self);
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(BRISKO_MACBOX_PATH, const_cast<char* const*>(args.data()));
    perror("exec macbox");
    _exit(70);
}

#ifdef BRISKO_TEST_WIDGETS
// The windows the program makes once per run and keeps, let go of between
// the cases of one process, so that each case's first use makes them anew;
// what start-up connects to the maker's pages' windows is disconnected, as
// a case that installed it left it.
class FreshWindows : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        if (m_first) {
            m_first = false;
            return;
        }
        PreferencesWC::forgetSharedForTesting();
        SupportDialogWC::forgetSharedForTesting();
        NewsDialogWC::forgetSharedForTesting();
        ToolvaneDialogWC::forgetSharedForTesting();
        SendAnonymousDataWC::forgetSharedForTesting();
        NetworkWindows::uninstallForTesting();
        WatcherOfferWC::forgetSharedForTesting();
        AppGroupHelpWC::forgetSharedForTesting();
        UnremovedFileHintWC::forgetSharedForTesting();
    }

private:
    bool m_first = true;
};
#endif

} // namespace

int main(int argc, char** argv)
{
    if (!TestSupport::isInsideSandbox())
        reexecInSandbox(argc, argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestSupport::prepareProcess(BRISKO_APP_DIR);
    ThreadMisuseCheck::install();

    int status = 0;
    {
#ifdef BRISKO_TEST_WIDGETS
        QApplication app(argc, argv);
#else
        QCoreApplication app(argc, argv);
#endif
        // The maker's web site is pointed at nothing: no test reads it unless
        // it names a host of its own.
        PromoSettings::setMissingHostMeansNothingForTesting(true);
#ifdef BRISKO_TEST_WIDGETS
        // The guided tour would come up over every window's first scan;
        // the tour's own tests ask for it.
        HowToUseAppOverlayVC::setShowsByItselfForTesting(false);
#endif
        testing::InitGoogleTest(&argc, argv);
        // Several cases in one process each start on the Mac folders the
        // process started with, as under CTest.
#ifdef BRISKO_TEST_WIDGETS
        // First: what a window writes as it goes lands before the settings
        // and the folders are put back.
        testing::UnitTest::GetInstance()->listeners().Append(new FreshWindows);
#endif
        testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
        status = RUN_ALL_TESTS();
    }
    // What went wrong with an object's thread once the cases had ended (as
    // the application object went) belongs to no case, but fails the run.
    if (ThreadMisuseCheck::countOutsideCases() > 0 && status == 0) {
        std::fprintf(stderr, "An object was used from a thread other than its own after the last case (see above).\n");
        status = 1;
    }
    // A test may leave a scan or a calculation running on a queue thread, as
    // the program may at its quit: end as the program ends.
    Platform::exitProcess(status);
}
