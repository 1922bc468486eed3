// The browser-extensions group's scan of a generated Mac, next to reading
// and parsing the same manifest and profile files alone, in the same run:
// four browsers with 5 profiles each (Chrome's and Firefox's listed in
// "Local State" and "Profiles.ini"; Opera and Safari keep one profile, so
// theirs are five times as full) and 100 extensions per profile.
//
// The scan is the program's own: the group refreshes, and it is over when
// the group holds every item. The parse reads "Local State" and
// "Profiles.ini", every profile's "Preferences" and "addons.json",
// Safari's "Extensions.plist", and every extension's manifest (with its
// messages for a localised name). Prints the medians of five runs after a
// first one (each run alternately), then a removal of 50 Chrome extensions
// of one profile with the number of times its "Preferences" was written,
// and last "browsers/parse ratio: <x>".
#include "Core/DiskAccessRestoreManager.h"
#include "GeneratedMac.h"
#include "Preamble.h"
#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/BrowserPluginsExtGroup.h"
#include "Model/Extensions/ChromeExtensionsUtils.h"
#include "Model/Extensions/ChromePluginExtItem.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/FirefoxProfiles.h"
#include "Model/Extensions/SafariExtensionsList.h"
#include "Model/Extensions/V8Cleaner.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QVariantList>
#include <QVariantMap>

#include <cstdio>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr int Profiles = 5;
constexpr int PerProfile = 100;
// Opera, Firefox and Safari use this count too: each puts 5 × 100 = 500 items into its single full
// profile, so all four browsers weigh the same.
constexpr int ChromeItems = Profiles * PerProfile;
// 4 × 5 × 100 = 2000. Both timings end the program when they reach fewer items than this, so a
// change to what generateMac lays out must keep the sum true.
constexpr int Expected = 4 * Profiles * PerProfile;

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

// The same three numbers give the same identifier on every call. timeCleanUp relies on this to
// name again the extensions that generateMac wrote.
QString idOf(int browser, int profile, int index)
{
    // 32 letters from a to p, as the browsers' identifiers are.
    QString id;
    // An index below 1000 keeps the seeds apart: Chrome's profile 1, index 5 gives 101005, and
    // Opera's 500 items take 300000 to 300499. The unsigned arithmetic wraps around, which is well
    // defined.
    unsigned value = unsigned(browser * 100000 + profile * 1000 + index) * 2654435761u;
    for (int letter = 0; letter < 32; ++letter) {
        // The high bits: the low ones of this generator repeat every 16.
        id += QChar('a' + int(value >> 28));
        value = value * 1103515245u + 12345u;
    }
    return id;
}

// Builds the JSON by hand. The identifiers are plain letters from idOf and need no escaping;
// others would have to be escaped first.
QByteArray preferencesOf(const QStringList& ids, bool opera)
{
    QByteArray settings;
    QByteArray toolbar;
    for (const QString& id : ids) {
        settings
            += (settings.isEmpty() ? "" : ",") + ("\"" + id.toUtf8() + "\":{\"state\":1,\"install_time\":\"1334\"}");
        toolbar += (toolbar.isEmpty() ? "" : ",") + ("\"" + id.toUtf8() + "\"");
    }
    // The raw string ends with the opening quote of the settings key, and the next literal begins
    // with its closing quote. "toolbar" sits beside the settings inside "extensions", whose brace
    // closes right after the array.
    return R"({"browser":{"last_known_version":"120"},"extensions":{")" + QByteArray(opera ? "opsettings" : "settings")
        + "\":{" + settings + "},\"toolbar\":[" + toolbar + "]},\"profile\":{\"name\":\"Person\"}}";
}

// Lays out one Chromium-style profile: for each extension a version folder with its manifest and a
// settings folder, then one "Preferences" that lists the same identifiers. The browser number goes
// into the identifiers and also chooses the key the settings lie under.
void addChromiumProfile(SampleMac& mac, const QString& folder, int browser, int profile, int count)
{
    QStringList ids;
    for (int index = 0; index < count; ++index) {
        const QString id = idOf(browser, profile, index);
        ids << id;
        const QString version = folder + QStringLiteral("/Extensions/") + id + QStringLiteral("/1.0.%1_0").arg(index);
        // Every second extension takes its name from a messages file, so 100 extensions need 150
        // reads for their names. Index 4 has "__MSG_appName__" in its manifest and "Extension 4"
        // in its messages; index 5 has "Extension 5" in the manifest itself.
        const bool localised = index % 2 == 0;
        mac.addFileWithContents(version + QStringLiteral("/manifest.json"),
            QStringLiteral(
                R"({"manifest_version":3,"name":"%1","default_locale":"en","version":"1.0.%2","description":"An extension of the benchmark","permissions":["tabs","storage"],"icons":{"16":"i16.png","48":"i48.png","128":"i128.png"}})")
                .arg(localised ? QStringLiteral("__MSG_appName__") : QStringLiteral("Extension %1").arg(index))
                .arg(index)
                .toUtf8());
        if (localised)
            mac.addFileWithContents(version + QStringLiteral("/_locales/en/messages.json"),
                QStringLiteral(R"({"appName":{"message":"Extension %1"},"appDesc":{"message":"Does things"}})")
                    .arg(index)
                    .toUtf8());
        mac.addFolder(folder + QStringLiteral("/Local Extension Settings/") + id, 2048);
    }
    // Written after the loop because it needs every identifier. Browser 3 is Opera, as generateMac
    // numbers them.
    mac.addFileWithContents(folder + QStringLiteral("/Preferences"), preferencesOf(ids, browser == 3), 0600);
}

bool generateMac()
{
    SampleMac mac;
    const QString chrome = home() + QStringLiteral("/Library/Application Support/Google/Chrome");
    QByteArray cache;
    for (int profile = 0; profile < Profiles; ++profile) {
        // The folders are "Default" and "Profile 1" to "Profile 4". The same name is the key in
        // "Local State", so the listing and the folders must change together.
        const QString name = profile == 0 ? QStringLiteral("Default") : QStringLiteral("Profile %1").arg(profile);
        cache += (cache.isEmpty() ? "" : ",") + ("\"" + name.toUtf8() + "\":{\"name\":\"P\"}");
        addChromiumProfile(mac, chrome + QLatin1Char('/') + name, 1, profile, PerProfile);
    }
    mac.addFileWithContents(chrome + QStringLiteral("/Local State"), "{\"profile\":{\"info_cache\":{" + cache + "}}}");
    // Opera and Safari keep one profile: theirs holds what five would.
    addChromiumProfile(
        mac, home() + QStringLiteral("/Library/Application Support/com.operasoftware.Opera"), 3, 0, ChromeItems);

    const QString firefox = home() + QStringLiteral("/Library/Application Support/Firefox");
    QByteArray ini;
    // One arg call fills every %1 of the section: profile 2 becomes [Profile2] with the name p2
    // and the path Profiles/p2.default.
    for (int profile = 0; profile < Profiles; ++profile)
        ini += QStringLiteral("[Profile%1]\nName=p%1\nIsRelative=1\nPath=Profiles/p%1.default\n\n")
                   .arg(profile)
                   .toUtf8();
    mac.addFileWithContents(firefox + QStringLiteral("/Profiles.ini"), ini);
    // Firefox lists the first profile's add-ons: that one holds all of them.
    QByteArray addons;
    for (int index = 0; index < ChromeItems; ++index) {
        // The identifier ties the entry in "addons.json" to its archive, which is named after it
        // with .xpi added.
        const QString id = QStringLiteral("addon%1@bench.example").arg(index);
        addons += (addons.isEmpty() ? "" : ",")
            + QStringLiteral(
                R"({"id":"%1","name":"Add-on %2","version":"2.%2","icons":{"48":"icon.png"},"type":"extension"})")
                  .arg(id)
                  .arg(index)
                  .toUtf8();
        mac.addFile(firefox + QStringLiteral("/Profiles/p0.default/extensions/") + id + QStringLiteral(".xpi"), 4096);
    }
    mac.addFileWithContents(
        firefox + QStringLiteral("/Profiles/p0.default/addons.json"), "{\"schema\":6,\"addons\":[" + addons + "]}");

    QVariantList installed;
    for (int index = 0; index < ChromeItems; ++index) {
        // The archive name stands both in the property list and as the file's name in the same
        // folder, which is how an entry and its file belong together.
        const QString archive = QStringLiteral("Safari Extension %1.safariextz").arg(index);
        installed << QVariantMap { { "Archive File Name", archive },
            { "Bundle Identifier", QStringLiteral("com.bench.safari%1-ABCDE12345").arg(index) }, { "Enabled", true } };
        mac.addFile(home() + QStringLiteral("/Library/Safari/Extensions/") + archive, 4096);
    }
    mac.addPropertyList(home() + QStringLiteral("/Library/Safari/Extensions/Extensions.plist"),
        QVariantMap { { "Installed Extensions", installed }, { "Version", 1 } }, true);
    Platform::Error error;
    if (!mac.build(&error)) {
        std::fprintf(stderr, "browsers: %s\n", qPrintable(error.localizedDescription()));
        return false;
    }
    return true;
}

std::shared_ptr<BrowserPluginsExtGroup> group()
{
    return std::dynamic_pointer_cast<BrowserPluginsExtGroup>(
        ExtManager::sharedManager()->extGroups()->findGroupWithType(ExtGroupTypeBrowserExtensions, true));
}

// Times one refresh of the group, from the call until the completion has run and the count is
// full. It returns only on success: a run that falls short ends the program, so no partial scan
// enters the medians.
double timeScan()
{
    const auto browsers = group();
    const auto start = Clock::now();
    // The completion writes to this local by reference. The function never returns while the
    // completion is still awaited, so the variable outlives the wait.
    bool done = false;
    browsers->refreshWithCompletion([&done] { done = true; });
    // Both conditions are needed. The count may still be full from the run before, so it alone
    // would not show that this refresh is over.
    if (!Platform::RunLoop::runUntil([&] { return done && browsers->countOfItems() >= Expected; }, 120)) {
        std::fprintf(stderr, "browsers: the scan found %lld of %d items\n",
            static_cast<long long>(browsers->countOfItems()), Expected);
        std::exit(70);
    }
    return millisecondsSince(start);
}

// Returns how many extensions have a readable manifest. The messages and "Preferences" are read
// for their cost only: their contents are dropped and they do not count.
int parseManifests(const QString& profile)
{
    int read = 0;
    const auto& files = Platform::FileManager::defaultManager();
    const QString extensions = profile + QStringLiteral("/Extensions");
    for (const QString& id : files.contentsOfDirectoryAtPath(extensions)) {
        for (const QString& version : files.contentsOfDirectoryAtPath(extensions + QLatin1Char('/') + id)) {
            const QString folder = extensions + QLatin1Char('/') + id + QLatin1Char('/') + version;
            const auto manifest = BrowserFiles::readJson(folder + QStringLiteral("/manifest.json"));
            // An unreadable manifest passes on to the extension's next version folder; the first
            // readable one ends the search, so an extension counts once at most.
            if (!manifest)
                continue;
            if (BrowserFiles::textAt(*manifest, "name").startsWith(QStringLiteral("__MSG_")))
                (void)BrowserFiles::readJson(folder + QStringLiteral("/_locales/en/messages.json"));
            ++read;
            break;
        }
    }
    (void)BrowserFiles::readJson(profile + QStringLiteral("/Preferences"));
    return read;
}

// Does the reading without the group and adds up what it finds: 500 for Chrome, 500 for Opera, 500
// add-ons and 500 Safari entries make the 2000 expected.
double timeParse()
{
    const auto start = Clock::now();
    int read = 0;
    for (const QString& profile : ChromeExtensionsUtils::getProfiles())
        read += parseManifests(ChromeExtensionsUtils::folderForProfile(profile));
    const int chromium = read;
    read += parseManifests(home() + QStringLiteral("/Library/Application Support/com.operasoftware.Opera"));
    // The sum so far less Chrome's share, for the message below: 1000 - 500 = 500.
    const int opera = read - chromium;
    const QString firefox = FirefoxProfiles::firstProfilePath(FirefoxProfiles::firefoxRootPath());
    // A missing "addons" list counts as empty, and an unreadable file adds nothing. Either way the
    // shortfall shows in the check at the end.
    if (const auto addons = BrowserFiles::readJson(firefox + QStringLiteral("/addons.json")))
        read += int(addons->value("addons", BrowserFiles::Json::array()).size());
    if (const auto data = BrowserFiles::read(SafariExtensionsList::extensionsPlistPath())) {
        if (const auto entries = SafariExtensionsList::entriesByArchiveName(*data))
            read += int(entries->size());
    }
    // Taken before the check, so that the check and its message stay out of the time.
    const double elapsed = millisecondsSince(start);
    if (read < Expected) {
        std::fprintf(stderr, "browsers: %d of %d files read and parsed (Chrome %d, Opera %d)\n", read, Expected,
            chromium, opera);
        std::exit(70);
    }
    return elapsed;
}

// Removes 50 extensions of Chrome's first profile from its files as a
// removal run does, and counts the writes of its "Preferences".
void timeCleanUp()
{
    const QString preferences
        = ChromeExtensionsUtils::folderForProfile(QStringLiteral("Default")) + QStringLiteral("/Preferences");
    auto& cleaner = V8Cleaner::shared();
    cleaner.resetFields();
    const auto start = Clock::now();
    int writes = 0;
    // Each write puts a new file in its place.
    const auto inodeOf = [&preferences] {
        struct stat status { };
        return ::stat(QFile::encodeName(preferences).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    ino_t inode = inodeOf();
    // Compares the file's inode with the last one seen and remembers the new one. A call tells
    // only whether the file was replaced since the call before, so several writes between two
    // calls count as one.
    const auto changed = [&] {
        const ino_t now = inodeOf();
        return std::exchange(inode, now) != now;
    };
    for (int index = 0; index < 50; ++index) {
        // Browser 1 and profile 0 must match what generateMac used for "Default"; indexes 0 to 49
        // are the first half of its 100 extensions.
        cleaner.cleanPreferencesForExtensionWithId(idOf(1, 0, index), preferences, BrowserPluginExtItemTypeChrome);
        writes += changed() ? 1 : 0;
    }
    // The cleaner may hold its changes back until this call, so the file is looked at once more
    // after it. The count can thus reach 51 at most.
    cleaner.resetIfNeeded();
    writes += changed() ? 1 : 0;
    const auto after = BrowserFiles::readJson(preferences);
    // When all 50 are gone, 100 - 50 = 50 settings are left. An unreadable file shows as 0. The
    // number is printed and not checked.
    const size_t left = after ? (*after)["extensions"]["settings"].size() : 0;
    std::printf("clean-up of 50 Chrome extensions of one profile: %.1f ms, \"Preferences\" written %d time(s), "
                "%zu of %d settings left\n",
        millisecondsSince(start), writes, left, PerProfile);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (const int status = Bench::preamble("browsers", Bench::InSandbox))
        return status;
    const auto start = Clock::now();
    if (!generateMac())
        return 70;
    std::printf("Mac: 4 browsers, %d profiles each, %d extensions a profile, written in %.1f s\n", Profiles, PerProfile,
        millisecondsSince(start) / 1000.0);
    // The condition is never true, so the loop turns for the whole time given and handles what is
    // pending before anything is timed.
    Platform::RunLoop::runUntil([] { return false; }, 3.0);
    // The value is cached, so it is brought up to date once the generated home folder exists and
    // before the first scan.
    DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();

    std::printf("first scan: %.1f ms, first parse: %.1f ms\n", timeScan(), timeParse());
    std::vector<double> scans;
    std::vector<double> parses;
    // Scan and parse take turns, so a slow spell of the machine falls on both and disturbs their
    // ratio less.
    for (int run = 0; run < Runs; ++run) {
        scans.push_back(timeScan());
        parses.push_back(timeParse());
    }
    const double scan = median(scans);
    const double parse = median(parses);
    std::printf("browser extensions scan: %.1f ms (median of %d)\n", scan, Runs);
    std::printf("reading and parsing alone: %.1f ms (median of %d)\n", parse, Runs);
    // Runs after all the timings because it changes the "Preferences" of a profile that the parse
    // reads.
    timeCleanUp();
    // A scan of 300 ms against a parse of 150 ms would print 2.00: the scan takes twice as long as
    // the bare reading.
    std::printf("browsers/parse ratio: %.2f\n", scan / parse);
    return 0;
}
