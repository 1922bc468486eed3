// The program's own disk images in Downloads: the names they carry, the
// selection configuration from the maker's web site (a loopback HTTPS server
// of the test's) or the program's copy, and the stages that find and show
// the application after the first plain scan.

#include "Core/PathsGenerator.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/Extensions/BrowserPluginsExtGroup.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/InternetPluginExtItem.h"
#include "Model/Leftovers/AutoSelectByDmgConfig.h"
#include "Model/Leftovers/AutoSelectByDmgForExtensions.h"
#include "Model/Leftovers/AutoSelectByDmgInterfaceInteractor.h"
#include "Model/Leftovers/AutoSelectByDmgManager.h"
#include "Model/Leftovers/AutoSelectByDmgSelectionWorkflow.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "ScanDriving.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "fixtures/SampleMac.h"
#include "fixtures/SampleMacBrowsers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace AutoSelectByDmgTestFile {

using namespace ScanDriving;

namespace {

// Both the canned answers and the request counts use this one path, so a count of 1 refers to the
// same document that the test served.
const QString kConfigPath = QStringLiteral("/promo/mac-brisko/displayinfo.config");

// What the stages asked of the main window.
class RecordingInteractor : public AutoSelectByDmgInterfaceInteractor {
public:
    // The answer is posted to the main queue and not given inside the call, so a caller goes on
    // only once the main loop turns; a test that never runs the loop would never see the selection
    // that follows.
    void showScreen(unsigned screenState, std::function<void(bool)> completion) override
    {
        screens.push_back(screenState);
        Platform::dispatchAsyncMain([completion] { completion(true); });
    }
    void selectApp(const std::shared_ptr<AppsListEntry>& item) override
    {
        // The application or leftover is kept as its unique identifier, for example
        // "bi:com.tallyho.deluxe", so expectations do not depend on the name shown.
        selected.push_back(item->domainIdentifier()->uniqueIdentifier());
    }
    void selectExtension(const std::shared_ptr<GenericExtItem>&) override
    {
        // The item itself is not kept: one fixed word tells that an extension was chosen and not
        // an application, and the list's length still counts the selections.
        selected.push_back(QStringLiteral("extension"));
    }
    std::vector<unsigned> screens;
    QStringList selected;
};

// The names the manager has stored as handled, read straight from the user defaults. They are
// sorted so that expectations do not depend on storage order; capitals come before small letters,
// so "TALLYHO DELUXE" stands before "Tallyho Deluxe". A missing key gives an empty list.
QStringList handledNames()
{
    QStringList names;
    for (const QVariant& name :
        Platform::UserDefaults::standardUserDefaults().objectForKey(AutoSelectByDmgManager::kHandledNamesKey).toList())
        names << name.toString();
    names.sort();
    return names;
}

QString downloads()
{
    return PathsGenerator::GetInstance().buildUserDownloadsDirectory();
}

// True only if the file opened and took the five bytes of "image". The content is no real disk
// image, so only the name and the time of the file can matter to the tests.
bool putInDownloads(const QString& name)
{
    QDir().mkpath(downloads());
    QFile file(downloads() + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write("image") == 5;
}

// Creates a configuration and turns the main loop until its callback has run, so the result is
// loaded, with or without data. A timeout is reported with EXPECT because ASSERT cannot be used in
// a function that returns a value.
std::shared_ptr<AutoSelectByDmgConfig> loadConfig()
{
    bool done = false;
    auto config = AutoSelectByDmgConfig::create([&done] { done = true; });
    EXPECT_TRUE(Platform::RunLoop::runUntil([&done] { return done; }, 30.0));
    return config;
}

// A copy of the program's bundle whose resources are the program's own but
// for the selection configuration, which holds these bytes (none: absent).
void useBundleWithConfig(const std::optional<QByteArray>& bytes)
{
    const QString real = TestSupport::mainAppBundlePath();
    const QString probe = QStringLiteral("/Applications/Probe/Brisko.app");
    // This makes Contents as well, the folder that the copy and the links below need.
    QDir().mkpath(probe + QStringLiteral("/Contents/Resources"));
    QFile::copy(real + QStringLiteral("/Contents/Info.plist"), probe + QStringLiteral("/Contents/Info.plist"));
    QFile::link(real + QStringLiteral("/Contents/MacOS"), probe + QStringLiteral("/Contents/MacOS"));
    const QDir resources(real + QStringLiteral("/Contents/Resources"));
    for (const QString& name : resources.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // The real configuration must not be linked: opening the link for writing below would
        // follow it and overwrite the program's own file. Leaving it out also makes the absent
        // case truly absent.
        if (name != QLatin1String("displayinfo.config"))
            QFile::link(resources.filePath(name), probe + QStringLiteral("/Contents/Resources/") + name);
    }
    // An empty array still writes a file, of no bytes; only no value at all leaves the file out.
    // The file closes at the end of this block, so its bytes are on disk before the bundle is
    // switched.
    if (bytes) {
        QFile file(probe + QStringLiteral("/Contents/Resources/displayinfo.config"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
    }
    // The switch outlasts the calling test, so each caller sets the real bundle path again at its
    // end.
    Platform::Bundle::setMainBundlePathForTesting(probe);
}

} // namespace

TEST(AutoSelectByDmgName, IsCutFromTheFileNameUpToTheLastUnderscore)
{
    // The name lies between the "brisko_" prefix, in any case, and the last underscore, so
    // "brisko_appName2_ffsdfsd_.dmg" keeps its inner underscore. What follows the last underscore
    // is dropped, such as " (56)". There is no name when the only underscore is the prefix's own
    // ("brisko_dsfsd.dmg"), when nothing lies between the two ("brisko__.dmg"), or when the
    // extension is missing.
    const struct {
        const char* fileName;
        std::optional<QString> name;
    } cases[] = {
        { "brisko_appName1_.dmg", QStringLiteral("appName1") },
        { "brisko_appName2_ffsdfsd_.dmg", QStringLiteral("appName2_ffsdfsd") },
        { "brisko_appName3_ (56).dmg", QStringLiteral("appName3") },
        { "brisko_appName4_dsfsdfs.dmg", QStringLiteral("appName4") },
        { "BRISKO_Tallyho Deluxe_x.DMG", QStringLiteral("Tallyho Deluxe") },
        { "brisko_*.app_.dmg", QStringLiteral("*.app") },
        { "brisko_dsfsd.dmg", std::nullopt },
        { "brisko__.dmg", std::nullopt },
        { "brisko_.dmg", std::nullopt },
        { "brisko.dmg", std::nullopt },
        { "brisko ffsf _asdas_.dmg", std::nullopt },
        { "brisko_appName1_", std::nullopt },
        { "other_appName1_.dmg", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoSelectByDmgManager::appNameFromFileName(QString::fromUtf8(c.fileName)), c.name) << c.fileName;
}

TEST(AutoSelectByDmgConfigData, ReadsTheDocumentWholeOrNotAtAll)
{
    // Unknown keys are passed over and null counts as absent, but one value of the wrong type at
    // any depth rejects the whole document: the number 1 in a list of names is enough, even beside
    // a good name.
    const struct {
        const char* what;
        const char* json;
        bool readable;
    } cases[] = {
        { "empty config", R"({"config":{}})", true },
        { "nulls for absent", R"({"config":{"x":null,"y":{"a":null,"c":{"n":null,"b":["b"]}}},"more":1})", true },
        { "no config", R"({"other":{}})", false },
        { "config an array", R"({"config":[]})", false },
        { "entry a string", R"({"config":{"x":"a"}})", false },
        { "stage an array", R"({"config":{"x":{"a":[]}}})", false },
        { "a number in a list", R"({"config":{"x":{"a":{"n":["a",1]}}}})", false },
        { "a list a string", R"({"config":{"x":{"e":{"b":"com.x"}}}})", false },
        { "not JSON", R"({"config":)", false },
        { "an array", R"([])", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoSelectByDmgConfigData::fromJSON(c.json).has_value(), c.readable) << c.what;
}

TEST(AutoSelectByDmgConfigData, AStageTakesItsOwnEntryWholeElseTheCommonOne)
{
    // The "tool" entry has its own block for applications, with identifiers but no names, and an
    // empty one for leftovers. It has none for extensions, so only that stage falls back to the
    // common block.
    const auto data = AutoSelectByDmgConfigData::fromJSON(
        R"({"config":{"tool":{"a":{"b":["com.tool.app"]},"c":{"n":["Tool Pro"]},"r":{}},"Caps":{"c":{"n":["x"]}},"ids":{"e":{"b":["com.ids"]}}}})");
    ASSERT_TRUE(data);
    const SelectionInfo tool = data->config.value(QStringLiteral("tool"));
    using Stage = AutoSelectByDmgStage;
    // Asserted first because the lines below dereference the result.
    ASSERT_TRUE(tool.stageInfo(Stage::apps));
    EXPECT_FALSE(tool.stageInfo(Stage::apps)->n) << "no names borrowed from c";
    EXPECT_EQ(tool.stageInfo(Stage::apps)->b, QStringList { "com.tool.app" });
    EXPECT_EQ(tool.stageInfo(Stage::extensions)->n, QStringList { "Tool Pro" });
    // An empty entry of its own hides the common one.
    ASSERT_TRUE(tool.stageInfo(Stage::remains));
    EXPECT_FALSE(tool.stageInfo(Stage::remains)->n);
    // The display name comes from the common block's names here. The "ids" entry has no names at
    // all, so its identifier "com.ids" serves instead, and an entry with neither gives no value.
    EXPECT_EQ(tool.displayName(), QStringLiteral("Tool Pro"));
    EXPECT_EQ(data->config.value(QStringLiteral("ids")).displayName(), QStringLiteral("com.ids"));
    EXPECT_FALSE(SelectionInfo().displayName());
    EXPECT_FALSE(SelectionInfo().stageInfo(Stage::apps));
}

TEST(AutoSelectByDmgConfig, IsFetchedFromTheMakersSiteOverHttpsAndLooksNamesUpInLowerCase)
{
    TestHttpsServer server;
    server.useAsMakersWebSite();
    server.setResponse(kConfigPath,
        { 200,
            R"({"config":{"tallyho":{"c":{"n":["Tallyho Deluxe"],"b":["com.tallyho.deluxe"]}},"Caps":{"c":{"n":["x"]}}}})" });
    bool done = false;
    // Created directly and not through loadConfig, because the state before the callback has to be
    // looked at too.
    const auto config = AutoSelectByDmgConfig::create([&done] { done = true; });
    EXPECT_FALSE(config->isLoaded());
    EXPECT_FALSE(config->displayNameForAppName(QStringLiteral("Tallyho"))) << "nothing while it loads";
    ASSERT_TRUE(Platform::RunLoop::runUntil([&done] { return done; }, 30.0));
    EXPECT_EQ(server.requestCount(kConfigPath), 1);
    EXPECT_EQ(server.requests().front().method, "GET");
    ASSERT_TRUE(config->isLoaded());
    ASSERT_TRUE(config->data());
    // The asked name is lowered before the lookup: "TallyHo" becomes "tallyho" and finds its key,
    // while "Caps" becomes "caps" and misses the key "Caps".
    EXPECT_TRUE(config->selectionInfoForAppName(QStringLiteral("TallyHo")));
    EXPECT_EQ(config->displayNameForAppName(QStringLiteral("TallyHo")), QStringLiteral("Tallyho Deluxe"));
    // A key written with capitals is never found.
    EXPECT_FALSE(config->selectionInfoForAppName(QStringLiteral("Caps")));
    // Once loaded, an unknown name is given back as it was asked, capitals included; while
    // loading, the same call gives no value.
    EXPECT_EQ(config->displayNameForAppName(QStringLiteral("Caps")), QStringLiteral("Caps"));
}

TEST(AutoSelectByDmgConfig, GarbageOrNoAnswerFromTheSiteFallsBackToTheProgramsCopy)
{
    // The key "bundled" is in none of the server's answers, so finding it later proves that the
    // data came from the copy in the bundle.
    useBundleWithConfig(QByteArray(R"({"config":{"bundled":{}}})"));
    TestHttpsServer server;
    server.useAsMakersWebSite();
    // Two answers carry a well-formed document and are refused for other reasons: the 404 for its
    // status, and the last for its size. Leading spaces are valid JSON, so the ten bytes or more
    // above the limit are what rules that one out.
    const struct {
        const char* what;
        TestHttpsServer::Response response;
    } cases[] = {
        { "garbage", { 200, "<html>not a document</html>" } },
        { "no config", { 200, R"({"other":{}})" } },
        { "not found", { 404, R"({"config":{}})" } },
        { "dropped", { 200, {}, false, 0, true } },
        { "too large",
            { 200, QByteArray(AutoSelectByDmgConfig::kMaximumDocumentSize + 10, ' ') + R"({"config":{}})" } },
    };
    for (const auto& c : cases) {
        server.setResponse(kConfigPath, c.response);
        // A new configuration is made for each answer, so nothing loaded in an earlier case can
        // satisfy a later one.
        const auto config = loadConfig();
        ASSERT_TRUE(config->data()) << c.what;
        EXPECT_TRUE(config->data()->config.contains(QStringLiteral("bundled"))) << c.what;
    }
    Platform::Bundle::setMainBundlePathForTesting(TestSupport::mainAppBundlePath());
}

TEST(AutoSelectByDmgConfig, NoSiteAndABadCopyLoadWithoutDataAndSelectNothing)
{
    // With the site's connection dropped and this copy unreadable, neither source is left. Loading
    // still ends, so isLoaded means that the attempt is over and not that there is data; callers
    // have to check data() as well.
    useBundleWithConfig(QByteArray("{not json"));
    TestHttpsServer server;
    server.useAsMakersWebSite();
    server.setResponse(kConfigPath, { 200, {}, false, 0, true });
    const auto config = loadConfig();
    EXPECT_TRUE(config->isLoaded());
    EXPECT_FALSE(config->data());
    EXPECT_EQ(config->displayNameForAppName(QStringLiteral("Tool")), QStringLiteral("Tool"));
    Platform::Bundle::setMainBundlePathForTesting(TestSupport::mainAppBundlePath());
}

namespace {

// A downloaded image of the program, the first plain scan, and what the
// stages then show.
class AutoSelectByDmgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory hands out the same recorder each time, so the tests see in one place what
        // any stage asked for. The lambda holds this fixture, which is why TearDown has to remove
        // it before the fixture goes.
        AutoSelectByDmgInterfaceInteractor::setFactory([this] { return interactor; });
        // Done before any test can start a configuration, so that the first request already goes
        // to the loopback server.
        server.useAsMakersWebSite();
        // One application is installed, and one preferences file belongs to a product that is not:
        // the first serves the applications stage, the second the leftovers stage.
        SampleMac mac;
        mac.addApplication(
            { .name = QStringLiteral("Tallyho Deluxe"), .bundleId = QStringLiteral("com.tallyho.deluxe") });
        mac.addPreferences(QStringLiteral("~/Library/Preferences/com.gone.widget.plist"), { { "Key", 1 } });
        ASSERT_TRUE(mac.build());
    }
    void TearDown() override
    {
        // A configuration the case started is read from the maker's site on
        // the global queue; on a busy machine that read could come after the
        // next case has set up its own site, and be counted there.
        if (const auto config = AutoSelectByDmgManager::shared().config()) {
            // No configuration means that no load was started, so there is nothing to wait for.
            // The wait comes before the factory is removed, since a late load can still lead to a
            // selection.
            EXPECT_TRUE(Platform::RunLoop::runUntil([&config] { return config->isLoaded(); }, 30.0));
        }
        AutoSelectByDmgInterfaceInteractor::setFactory(nullptr);
    }

    // Runs one plain scan and gives the selection time to follow. The wait for the selection is
    // not checked here, so the caller must check the recorder itself.
    void scanAndWaitForTheSelection()
    {
        AppsListManager::GetInstance()->rescan();
        // The count runs over the whole test and not per call, so tests that rescan directly must
        // raise it too; otherwise a later wait would be met by a scan that had already ended.
        ASSERT_TRUE(waitForScans(notifications, ++scans));
        Platform::RunLoop::runUntil([this] { return !interactor->selected.isEmpty(); }, 10.0);
        // When something was selected earlier the wait above ends at once, so this lets work
        // already queued run, and an unwanted second selection would show up in the list.
        flushMainQueue();
    }

    TestHttpsServer server;
    const std::shared_ptr<RecordingInteractor> interactor = std::make_shared<RecordingInteractor>();
    ScanNotifications notifications;
    // Scans the test has started so far, the number that waitForScans is to reach.
    int scans = 0;
};

} // namespace

TEST_F(AutoSelectByDmgTest, TheNewestImageNamesAnInstalledApplicationWhichIsShownAfterThePlainScanOnce)
{
    server.setResponse(kConfigPath, { 200, R"({"config":{}})" });
    ASSERT_TRUE(putInDownloads(QStringLiteral("brisko_Other_.dmg")));
    // The pause sets the times of the two images apart, so that which one is newest is not left to
    // chance. The text file written last is newer still, but its name does not fit the pattern.
    QThread::msleep(20);
    ASSERT_TRUE(putInDownloads(QStringLiteral("brisko_Tallyho Deluxe_3.dmg")));
    ASSERT_TRUE(putInDownloads(QStringLiteral("notes.txt")));
    AutoSelectByDmgManager& manager = AutoSelectByDmgManager::shared();
    manager.scanDownloads();
    EXPECT_EQ(manager.currentAppName(), QStringLiteral("Tallyho Deluxe"));
    // Remembered at once, before anything is selected.
    EXPECT_EQ(handledNames(), QStringList { "Tallyho Deluxe" });
    ASSERT_TRUE(manager.config());

    scanAndWaitForTheSelection();
    EXPECT_EQ(server.requestCount(kConfigPath), 1);
    EXPECT_EQ(
        interactor->screens, std::vector<unsigned> { AutoSelectByDmgInterfaceInteractor::ScreenStateApplications });
    EXPECT_EQ(interactor->selected, QStringList { "bi:com.tallyho.deluxe" });
    EXPECT_FALSE(manager.currentDmgFile());
    // The performer may outlive the selection for a moment, so its release is waited for and not
    // checked at once.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&manager] { return !manager.performer(); }, 30.0));

    // A later scan selects nothing more.
    scanAndWaitForTheSelection();
    // Still the one entry from the first scan: the image was dropped after its selection, and its
    // name is remembered.
    EXPECT_EQ(interactor->selected.size(), 1);
}

TEST_F(AutoSelectByDmgTest, ARememberedNameIsNotHandledAgainButOneDifferingInCaseIs)
{
    // The name is stored as if an earlier run had handled it, before Downloads is looked at.
    Platform::UserDefaults::standardUserDefaults().setObject(
        AutoSelectByDmgManager::kHandledNamesKey, QVariantList { QStringLiteral("Tallyho Deluxe") });
    ASSERT_TRUE(putInDownloads(QStringLiteral("brisko_Tallyho Deluxe_.dmg")));
    AutoSelectByDmgManager& manager = AutoSelectByDmgManager::shared();
    manager.scanDownloads();
    EXPECT_FALSE(manager.currentDmgFile());
    EXPECT_FALSE(manager.config()) << "no configuration loaded";

    QThread::msleep(20);
    // The folder is made after a pause, so it is newer than the file and is the one considered.
    ASSERT_TRUE(QDir().mkpath(downloads() + QStringLiteral("/brisko_TALLYHO DELUXE_.dmg")));
    manager.scanDownloads();
    EXPECT_EQ(manager.currentAppName(), QStringLiteral("TALLYHO DELUXE")) << "a folder counts like a file";
    EXPECT_EQ(handledNames(), (QStringList { "TALLYHO DELUXE", "Tallyho Deluxe" }));
}

TEST_F(AutoSelectByDmgTest, ALeftoverIsFoundThroughTheBundleIdentifiersOfItsStageWhenTheScanEndsFirst)
{
    // The site answers late: the scan has ended by then.
    server.setResponse(kConfigPath, { 200, R"({"config":{"gone":{"r":{"b":["COM.gone"]}}}})", false, 2500 });
    ASSERT_TRUE(putInDownloads(QStringLiteral("brisko_Gone_.dmg")));
    AutoSelectByDmgManager& manager = AutoSelectByDmgManager::shared();
    manager.scanDownloads();
    AppsListManager::GetInstance()->rescan();
    ASSERT_TRUE(waitForScans(notifications, ++scans));
    // If the answer had already come, the test would pass without going through the retry, so this
    // checks that the scan really ended first.
    EXPECT_FALSE(manager.config()->isLoaded());
    EXPECT_TRUE(manager.shouldRetryAfterConfigIsLoaded());
    EXPECT_TRUE(interactor->selected.isEmpty());
    // No further scan is started here: the end of the load alone must set off the selection that
    // the scan had to leave undone.
    ASSERT_TRUE(Platform::RunLoop::runUntil([this] { return !interactor->selected.isEmpty(); }, 20.0));
    // Neither an application nor an extension is called "gone": the
    // leftovers stage shows it.
    EXPECT_EQ(interactor->screens, std::vector<unsigned> { AutoSelectByDmgInterfaceInteractor::ScreenStateLeftovers });
    // The vendor's leftover, whose only product is gone.
    EXPECT_EQ(interactor->selected, QStringList { "bi:com.gone" });
}

TEST_F(AutoSelectByDmgTest, NamesAreComparedWholeAndLiterally)
{
    server.setResponse(kConfigPath, { 200, R"({"config":{}})" });
    for (const char* name : { "brisko_Tallyho_.dmg", "brisko_.*_.dmg", "brisko_Tallyho Deluxe 2_.dmg" }) {
        const auto workflow = AutoSelectByDmgSelectionWorkflow::create(QString::fromUtf8(name), std::nullopt);
        workflow->prepareData(AutoSelectByDmgStage::apps);
        EXPECT_FALSE(workflow->acceptsName(QStringLiteral("Tallyho Deluxe"))) << name;
    }
    // With no entry from the document, the name stands for itself in any case, and it is tried as
    // a bundle identifier as well as a name.
    const auto workflow = AutoSelectByDmgSelectionWorkflow::create(QStringLiteral("TALLYHO deluxe"), std::nullopt);
    workflow->prepareData(AutoSelectByDmgStage::apps);
    EXPECT_TRUE(workflow->acceptsName(QStringLiteral("Tallyho Deluxe")));
    EXPECT_TRUE(workflow->acceptsBundleIdentifier(QStringLiteral("tallyho deluxe")));
    ASSERT_EQ(workflow->domainIdsToTest().size(), 1u);
}

TEST_F(AutoSelectByDmgTest, AnExtensionIsFoundByTheNamesOfItsStage)
{
    SampleMac mac;
    mac.addLaunchAgent(QStringLiteral("~/Library/LaunchAgents/com.pilot.agent.plist"),
        QStringLiteral("com.pilot.agent"), { QStringLiteral("/usr/bin/true") });
    ASSERT_TRUE(mac.build());
    // The agent's name as the extensions list shows it, from a scan first.
    AppsListManager::GetInstance()->rescan();
    ASSERT_TRUE(waitForScans(notifications, ++scans));
    const auto agents = ExtManager::sharedManager()->extGroups()->findGroupWithType(ExtGroupTypeLaunchAgents, true);
    ASSERT_TRUE(agents && !agents->items().empty());
    // The name is taken from the finished scan and written into the document, so the test does not
    // depend on how an agent's name is formed.
    const QString shown = agents->items().front()->displayName();
    ASSERT_FALSE(shown.isEmpty());
    const QJsonObject stage { { QStringLiteral("n"), QJsonArray { shown } } };
    const QJsonObject document { { QStringLiteral("config"),
        QJsonObject { { QStringLiteral("pilot"), QJsonObject { { QStringLiteral("e"), stage } } } } } };
    // Set before scanDownloads, which starts the load. The scan above ran with no image in
    // Downloads, so it had nothing to select.
    server.setResponse(kConfigPath, { 200, QJsonDocument(document).toJson() });

    ASSERT_TRUE(putInDownloads(QStringLiteral("brisko_Pilot_.dmg")));
    AutoSelectByDmgManager::shared().scanDownloads();
    // Loaded before the next scan, so here the selection follows from the end of the scan and not
    // from a retry.
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([] { return AutoSelectByDmgManager::shared().config()->isLoaded(); }, 20.0));
    // The entry has no common block, so the display name comes from the names of its extensions
    // stage.
    EXPECT_EQ(AutoSelectByDmgManager::shared().appNameForDisplay(), shown);
    scanAndWaitForTheSelection();
    EXPECT_EQ(interactor->screens, std::vector<unsigned> { AutoSelectByDmgInterfaceInteractor::ScreenStateExtensions });
    EXPECT_EQ(interactor->selected, QStringList { "extension" });
}

// No document from the site and no readable copy: the name from the file's
// name is looked for alone, as for a name the document does not know.
TEST_F(AutoSelectByDmgTest, WithoutAnyReadableConfigurationTheNameAloneSelects)
{
    useBundleWithConfig(QByteArray("garbage"));
    server.setResponse(kConfigPath, { 503, "busy" });
    ASSERT_TRUE(putInDownloads(QStringLiteral("brisko_Tallyho Deluxe_.dmg")));
    AutoSelectByDmgManager::shared().scanDownloads();
    // The scan and the load run side by side and either may end first, so the test waits for both
    // before it looks at the result.
    AppsListManager::GetInstance()->rescan();
    ASSERT_TRUE(waitForScans(notifications, ++scans));
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([] { return AutoSelectByDmgManager::shared().config()->isLoaded(); }, 20.0));
    flushMainQueue();
    // Checks that the application is in the list, so that a missing selection below cannot be put
    // down to the scan.
    ASSERT_TRUE(AppsListManager::GetInstance()->getList()->getAppWithIdentifier(bundleDomain("com.tallyho.deluxe")));
    ASSERT_FALSE(AutoSelectByDmgManager::shared().config()->data());
    ASSERT_TRUE(Platform::RunLoop::runUntil([this] { return !interactor->selected.isEmpty(); }, 10.0));
    EXPECT_EQ(
        interactor->screens, std::vector<unsigned> { AutoSelectByDmgInterfaceInteractor::ScreenStateApplications });
    EXPECT_EQ(interactor->selected, QStringList { "bi:com.tallyho.deluxe" });
    EXPECT_FALSE(AutoSelectByDmgManager::shared().currentDmgFile());
    EXPECT_EQ(handledNames(), QStringList { "Tallyho Deluxe" }) << "still handled once";
    Platform::Bundle::setMainBundlePathForTesting(TestSupport::mainAppBundlePath());
}

// The browsers' list sorted by anything but kind shows each extension after
// its browser's name: the extensions stage compares the item's own name, and
// an item without a name matches no name, not even the stand-in it shows.
TEST_F(AutoSelectByDmgTest, AnExtensionIsFoundByItsOwnNameWhateverItsRowShows)
{
    SampleMac mac;
    SampleMacBrowsers::addTo(mac);
    ASSERT_TRUE(mac.build());
    AppsListManager::GetInstance()->rescan();
    ASSERT_TRUE(waitForScans(notifications, ++scans));
    const auto groups = ExtManager::sharedManager()->extGroups();
    const auto browsers = std::dynamic_pointer_cast<BrowserPluginsExtGroup>(
        groups->findGroupWithType(ExtGroupTypeBrowserExtensions, true));
    ASSERT_TRUE(browsers);
    // The end of the scan does not mean that the browsers' extensions are listed, so the test
    // waits until the one it needs has its name.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] {
            const auto& items = browsers->items();
            return std::any_of(items.begin(), items.end(),
                [](const auto& item) { return item->name() == QLatin1String("Page Ruler"); });
        },
        30.0));
    // From here on a row shows the browser's name before the extension's, so the shown name and
    // the item's own name differ.
    browsers->setSortMixesKinds(true);
    const auto plugins = groups->findGroupWithType(ExtGroupTypeInternetPlugins, true);
    ASSERT_TRUE(plugins);
    // An item whose source gave it no name.
    const QString nameless = PathsGenerator::GetInstance().getHomeDirectory() + "/Library/Internet Plug-Ins/Nameless";
    ASSERT_TRUE(QDir().mkpath(nameless));
    const auto unnamed = GenericExtItem::create<InternetPluginExtItem>(plugins, true, nameless);
    unnamed->setName(QString());
    ASSERT_EQ(unnamed->displayName(), "No name yet");
    plugins->addItem(unnamed);

    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = { { "Page Ruler", true }, { "No name yet", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionInfo info;
        // Names only and no identifiers, so a match can come through the name alone.
        info.e = SelectionStageInfo { QStringList { QString::fromUtf8(c.name) }, std::nullopt };
        const auto workflow = AutoSelectByDmgSelectionWorkflow::create(QStringLiteral("Tool"), info);
        workflow->prepareData(AutoSelectByDmgStage::extensions);
        // The stage is asked directly, without a scan or the manager, so the result depends only
        // on the prepared names and the lists as they now stand.
        const auto found = AutoSelectByDmgForExtensions(workflow, interactor).findItem();
        EXPECT_EQ(bool(found), c.found);
        if (found) {
            // Without this difference, a comparison with the shown name would pass as well and the
            // case would prove nothing.
            EXPECT_NE(found->displayName(), found->name()) << "the row shows the browser's name first";
        }
    }
}

} // namespace AutoSelectByDmgTestFile
