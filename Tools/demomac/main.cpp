// demomac — lays out the demo's sample Mac at the real Mac paths.
//
// Run it inside `macbox --mac <folder>`: a dozen invented applications with
// the files such applications leave all over the Library, a suite folder, an
// application in ~/Applications and one in the Trash, system-wide helpers, a
// preference pane, a mounted installer volume, the leftovers of two
// applications that were removed earlier, and the extensions such a Mac
// carries (SampleMacExtensions). Running it again gives the same
// tree (what it writes is rewritten, nothing else is touched).
// `--unreadable-applications` and `--unreadable-home` lay the Applications or
// the home folder out unreadable to the user, for the folder-access screens.
#include "Platform/Security/AdministratorPassword.h"
#include "tests/fixtures/SampleMac.h"
#include "tests/fixtures/SampleMacBrowsers.h"
#include "tests/fixtures/SampleMacExtensions.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextStream>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr uint64_t KB = 1024;
constexpr uint64_t MB = 1024 * 1024;

using App = SampleMac::Application;

// A last use some days before the run, so that the list's date sorts and
// its Large & Old filter have real dates to work on.
QDateTime daysAgo(int days)
{
    return QDateTime::currentDateTimeUtc().addDays(-days);
}

// The files almost every application writes for itself.
void addUsualFiles(
    SampleMac& mac, const QString& bundleId, const QString& supportName, uint64_t cacheSize, uint64_t supportSize)
{
    mac.addFile("~/Library/Caches/" + bundleId + "/Cache.db", cacheSize);
    mac.addFile("~/Library/Caches/" + bundleId + "/fsCachedData/3F2A9C1E-5B7D-4E08-A6C3-91D2F0B8E47A", 12 * KB);
    mac.addFolder("~/Library/Application Support/" + supportName, supportSize);
    mac.addPreferences("~/Library/Preferences/" + bundleId + ".plist",
        { { "NSWindow Frame MainWindow", "120 180 1000 697 0 0 1440 875 " }, { "SUEnableAutomaticChecks", true },
            { "LaunchCount", 14 } });
    mac.addFile("~/Library/Saved Application State/" + bundleId + ".savedState/windows.plist", 2 * KB);
    mac.addFile("~/Library/Saved Application State/" + bundleId + ".savedState/data.data", 9 * KB);
}

// What a sandboxed application keeps in its container.
void addContainer(SampleMac& mac, const QString& bundleId, uint64_t dataSize)
{
    const QString data = "~/Library/Containers/" + bundleId + "/Data";
    mac.addPropertyList("~/Library/Containers/" + bundleId + "/.com.apple.containermanagerd.metadata.plist",
        QVariantMap { { "MCMMetadataIdentifier", bundleId }, { "MCMMetadataVersion", 6 } }, true);
    mac.addPreferences(data + "/Library/Preferences/" + bundleId + ".plist", { { "FirstRunDone", true } });
    mac.addFile(data + "/Library/Caches/" + bundleId + "/Cache.db", 256 * KB);
    mac.addFolder(data + "/Library/Application Support", dataSize);
    mac.addFolder("~/Library/Application Scripts/" + bundleId);
}

void addCrashReport(SampleMac& mac, const QString& process, const QString& stamp)
{
    mac.addFile("~/Library/Logs/DiagnosticReports/" + process + "_" + stamp + "_Sample-Mac.crash", 38 * KB);
}

void addApplications(SampleMac& mac)
{
    // A drawing program with its own document type.
    mac.addApplication({ .name = "Sketchbook",
        .bundleId = "com.pixelforge.Sketchbook",
        .version = "3.2.1",
        .build = "3210",
        .iconFile = "Sketchbook.icns",
        .documentTypes = { { { "skb" }, "Sketchbook Drawing", "SketchbookDocument.icns" } },
        .executableSize = 6 * MB,
        .lastUsed = daysAgo(2) });
    addUsualFiles(mac, "com.pixelforge.Sketchbook", "Sketchbook", 2 * MB, 5 * MB);
    mac.addFolder("~/Library/Application Support/Sketchbook/Brushes", 3 * MB);
    mac.addFile("~/Library/Logs/Sketchbook/Sketchbook.log", 220 * KB);
    mac.addFile("~/Documents/Sketches/Harbour.skb", 2 * MB);

    // A sandboxed mail program with a helper that starts at login.
    mac.addApplication({ .name = "Tidewater Mail",
        .bundleId = "com.harborlight.TidewaterMail",
        .version = "5.0.3",
        .build = "5030",
        .iconFile = "AppIcon.icns",
        .executableSize = 2 * MB,
        .lastUsed = daysAgo(0) });
    addContainer(mac, "com.harborlight.TidewaterMail", 8 * MB);
    addContainer(mac, "com.harborlight.TidewaterMail.Notifier", 1 * MB);
    mac.addFolder("~/Library/Group Containers/7QX4K2M9ZP.com.harborlight.shared", 5 * MB);
    mac.addFile("~/Library/Cookies/com.harborlight.TidewaterMail.binarycookies", 24 * KB);
    mac.addFolder("~/Library/WebKit/com.harborlight.TidewaterMail", 2 * MB);
    mac.addLaunchAgent("~/Library/LaunchAgents/com.harborlight.TidewaterMail.Notifier.plist",
        "com.harborlight.TidewaterMail.Notifier",
        { "/Applications/Tidewater Mail.app/Contents/Library/LoginItems/Notifier.app/Contents/MacOS/Notifier" });

    // A note taker that lives entirely in its container.
    mac.addApplication({ .name = "Quillnote",
        .bundleId = "com.inkwellsoft.Quillnote",
        .version = "1.8",
        .build = "412",
        .displayName = "Quillnote – Notes",
        .iconFile = "Quillnote.icns",
        .documentTypes = { { { "qnote" }, "Quillnote Note", "" } } });
    addContainer(mac, "com.inkwellsoft.Quillnote", 2 * MB);

    // An audio program that crashed a few times.
    mac.addApplication({ .name = "Metronome Studio",
        .bundleId = "com.beatgrid.MetronomeStudio",
        .version = "2.11",
        .build = "2110",
        .executable = "MetronomeStudio",
        .iconFile = "Metronome.icns",
        .executableSize = 2 * MB,
        .lastUsed = daysAgo(240) });
    addUsualFiles(mac, "com.beatgrid.MetronomeStudio", "Beatgrid/Metronome Studio", 4 * MB, 38 * MB);
    addCrashReport(mac, "MetronomeStudio", "2024-03-14-101522");
    addCrashReport(mac, "MetronomeStudio", "2024-05-02-183047");
    mac.addFile("~/Library/Logs/Beatgrid/MetronomeStudio.log", 1 * MB);
    mac.addFolder("/Library/Application Support/Beatgrid/Sound Library", 15 * MB);

    // A clipboard tool that starts at login and keeps per-host settings.
    mac.addApplication({ .name = "ClipKeeper",
        .bundleId = "com.tinyloop.ClipKeeper",
        .version = "4.1",
        .build = "41",
        .extraInfo = { { "LSUIElement", true } },
        .lastUsed = daysAgo(1) });
    addUsualFiles(mac, "com.tinyloop.ClipKeeper", "ClipKeeper", 600 * KB, 2 * MB);
    mac.addPreferences(
        "~/Library/Preferences/ByHost/com.tinyloop.ClipKeeper.8A1F3C52-7E2B-4D19-9C6A-0B5D2E7F4A13.plist",
        { { "HistorySize", 200 } });
    mac.addLaunchAgent("~/Library/LaunchAgents/com.tinyloop.ClipKeeper.launcher.plist",
        "com.tinyloop.ClipKeeper.launcher",
        { "/Applications/ClipKeeper.app/Contents/MacOS/ClipKeeper", "--background" });

    // A VPN client with a privileged helper and a system-wide daemon.
    mac.addApplication({ .name = "Vaultline VPN",
        .bundleId = "com.vaultline.client",
        .version = "7.2.0",
        .build = "7200",
        .executable = "Vaultline",
        .iconFile = "Vaultline.icns" });
    addUsualFiles(mac, "com.vaultline.client", "Vaultline", 2 * MB, 3 * MB);
    mac.addFile("/Library/PrivilegedHelperTools/com.vaultline.helper", 2 * MB);
    mac.addLaunchAgent("/Library/LaunchDaemons/com.vaultline.helper.plist", "com.vaultline.helper",
        { "/Library/PrivilegedHelperTools/com.vaultline.helper" });
    mac.addFolder("/Library/Application Support/Vaultline", 2 * MB);
    mac.addPreferences("/Library/Preferences/com.vaultline.client.plist", { { "KillSwitch", true } });
    mac.addFile("/Library/Logs/Vaultline/helper.log", 400 * KB);

    // A web browser: big caches, cookies, web data, a plug-in.
    mac.addApplication({ .name = "Stellar Browser",
        .bundleId = "org.stellar.browser",
        .version = "118.0.2",
        .build = "11802",
        .executable = "Stellar",
        .iconFile = "Stellar.icns",
        .documentTypes = { { { "html", "htm" }, "HTML Document", "document.icns" } },
        .executableSize = 6 * MB,
        .lastUsed = daysAgo(0) });
    addUsualFiles(mac, "org.stellar.browser", "Stellar/Profiles/Default", 30 * MB, 12 * MB);
    mac.addFile("~/Library/Cookies/org.stellar.browser.binarycookies", 80 * KB);
    mac.addFolder("~/Library/HTTPStorages/org.stellar.browser", 300 * KB);
    mac.addFolder("~/Library/WebKit/org.stellar.browser", 6 * MB);
    mac.addFolder("~/Library/Internet Plug-Ins/StellarMeet.plugin", 4 * MB);

    // Two small utilities.
    mac.addApplication({ .name = "Colorpick", .bundleId = "com.hueshift.Colorpick", .version = "1.3", .build = "13" });
    addUsualFiles(mac, "com.hueshift.Colorpick", "Colorpick", 90 * KB, 40 * KB);
    mac.addApplication({ .name = "Archivist",
        .bundleId = "net.boxfold.Archivist",
        .version = "2.0.1",
        .build = "201",
        .documentTypes = { { { "bxa" }, "Boxfold Archive", "Archive.icns" } },
        .lastUsed = daysAgo(400) });
    addUsualFiles(mac, "net.boxfold.Archivist", "Archivist", 1 * MB, 200 * KB);
    mac.addFolder("~/Library/Services/Compress with Archivist.workflow", 30 * KB);

    // A suite: two applications in one folder, sharing data.
    mac.addApplication({ .name = "Lumen Writer",
        .bundleId = "com.lumensoft.writer",
        .folder = "/Applications/Lumen Office",
        .version = "16.4",
        .build = "1640",
        .iconFile = "Writer.icns",
        .documentTypes = { { { "lwd" }, "Lumen Document", "lwd.icns" } },
        .executableSize = 3 * MB,
        .lastUsed = daysAgo(95) });
    mac.addApplication({ .name = "Lumen Sheets",
        .bundleId = "com.lumensoft.sheets",
        .folder = "/Applications/Lumen Office",
        .version = "16.4",
        .build = "1640",
        .iconFile = "Sheets.icns",
        .documentTypes = { { { "lsh" }, "Lumen Spreadsheet", "lsh.icns" } },
        .executableSize = 3 * MB });
    addUsualFiles(mac, "com.lumensoft.writer", "Lumen Office/Writer", 7 * MB, 2 * MB);
    addUsualFiles(mac, "com.lumensoft.sheets", "Lumen Office/Sheets", 5 * MB, 2 * MB);
    mac.addFolder("~/Library/Group Containers/4LMN8SQ2TV.com.lumensoft.shared", 2 * MB);
    mac.addFolder("/Library/Application Support/Lumen Office/Fonts", 3 * MB);
    mac.addLaunchAgent("/Library/LaunchAgents/com.lumensoft.update.plist", "com.lumensoft.update",
        { "/Library/Application Support/Lumen Office/Updater.app/Contents/MacOS/Updater" });

    // Installed for this user only.
    mac.addApplication({ .name = "Pocket Timer",
        .bundleId = "com.minutehand.PocketTimer",
        .folder = "~/Applications",
        .version = "1.0.4",
        .build = "104" });
    addUsualFiles(mac, "com.minutehand.PocketTimer", "Pocket Timer", 50 * KB, 20 * KB);

    // Dragged to the Trash; its files are still in the Library.
    mac.addApplication({ .name = "Cloudsync Lite",
        .bundleId = "com.nimbusworks.CloudsyncLite",
        .folder = "~/.Trash",
        .version = "3.5",
        .build = "350",
        .iconFile = "Cloudsync.icns" });
    addUsualFiles(mac, "com.nimbusworks.CloudsyncLite", "Cloudsync", 3 * MB, 2 * MB);
    mac.addLaunchAgent("~/Library/LaunchAgents/com.nimbusworks.CloudsyncLite.agent.plist",
        "com.nimbusworks.CloudsyncLite.agent", { "/Applications/Cloudsync Lite.app/Contents/MacOS/CloudsyncAgent" });

    // A preference pane and its settings.
    mac.addPreferencePane(
        { .name = "Glowbar", .bundleId = "com.brightside.Glowbar", .version = "2.2", .iconFile = "Glowbar.png" });
    mac.addPreferences("~/Library/Preferences/com.brightside.Glowbar.plist", { { "Brightness", 0.8 } });

    // A mounted installer image.
    mac.addVolume("Tidewater Mail 5.0.3");
    mac.addApplication({ .name = "Tidewater Mail",
        .bundleId = "com.harborlight.TidewaterMail",
        .folder = "/Volumes/Tidewater Mail 5.0.3",
        .version = "5.0.3",
        .build = "5030",
        .iconFile = "AppIcon.icns" });
}

// Files of applications that were removed without their files.
void addLeftovers(SampleMac& mac)
{
    mac.addFolder("~/Library/Application Support/Fotoframe", 2 * MB);
    mac.addFile("~/Library/Caches/com.snapwell.Fotoframe/Cache.db", 6 * MB);
    mac.addPreferences("~/Library/Preferences/com.snapwell.Fotoframe.plist", { { "LastAlbum", "Holidays" } });
    mac.addFile("~/Library/Saved Application State/com.snapwell.Fotoframe.savedState/windows.plist", 2 * KB);
    mac.addFolder("~/Library/Containers/com.snapwell.Fotoframe.Share", 500 * KB);

    mac.addLaunchAgent("~/Library/LaunchAgents/io.pingdrop.agent.plist", "io.pingdrop.agent",
        { "/Applications/Pingdrop.app/Contents/MacOS/pingdrop-agent", "--daemon" });
    mac.addPreferences(
        "~/Library/Preferences/io.pingdrop.Pingdrop.plist", { { "ServerURL", "https://pingdrop.example" } });
    mac.addFile("~/Library/Logs/Pingdrop/agent.log", 3 * MB);
    mac.addFile("~/Library/Caches/io.pingdrop.Pingdrop/events.sqlite", 700 * KB);
}

} // namespace

// The demo's applications get icons of their own, drawn here: a rounded
// square in a colour of the bundle's name with its initial, written as a
// real icon file (the sample Mac's icon files are only placeholders). The
// colour comes from the identifier: the applications of one suite share
// their first letter.
QImage drawIcon(const QString& name, const QString& identifier, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QByteArray digest = QCryptographicHash::hash(identifier.toUtf8(), QCryptographicHash::Sha1);
    const int hue = (uint8_t(digest[0]) * 256 + uint8_t(digest[1])) % 360;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(side * 0.1, side * 0.1, side * 0.8, side * 0.8);
    QLinearGradient fill(square.topLeft(), square.bottomLeft());
    fill.setColorAt(0, QColor::fromHsv(hue, 150, 245));
    fill.setColorAt(1, QColor::fromHsv(hue, 210, 190));
    QPainterPath shape;
    shape.addRoundedRect(square, side * 0.18, side * 0.18);
    painter.fillPath(shape, fill);
    QFont font;
    font.setBold(true);
    font.setPixelSize(qMax(1, int(side * 0.46)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(square, Qt::AlignCenter, name.left(1).toUpper());
    return image;
}

// A document of the application: a sheet with a turned corner and the
// application's icon, small, on it.
QImage drawDocumentIcon(const QString& name, const QString& identifier, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal left = side * 0.2;
    const qreal right = side * 0.8;
    const qreal top = side * 0.08;
    const qreal bottom = side * 0.92;
    const qreal corner = side * 0.18;
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - corner, top);
    sheet.lineTo(right, top + corner);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    painter.fillPath(sheet, QColor(250, 250, 252));
    painter.setPen(QPen(QColor(170, 174, 184), qMax(1.0, side / 64.0)));
    painter.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(right - corner, top);
    fold.lineTo(right - corner, top + corner);
    fold.lineTo(right, top + corner);
    painter.drawPath(fold);
    const qreal badge = side * 0.44;
    painter.drawImage(
        QRectF((side - badge) / 2, side * 0.42, badge, badge), drawIcon(name, identifier, qMax(1, int(badge * 1.25))));
    return image;
}

bool writeImage(const QString& path, const QImage& large, const QImage& small)
{
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return small.save(path, "PNG");
    // An icon file holds the sizes an application ships.
    QImageWriter writer(path, "icns");
    return writer.write(large);
}

bool writeIcon(const QString& path, const QString& name, const QString& identifier)
{
    return writeImage(path, drawIcon(name, identifier, 512), drawIcon(name, identifier, 128));
}

// The icon file a bundle names, in its resources; empty when it names none
// or names it elsewhere.
QString iconPathInBundle(const QString& bundle, QString icon)
{
    if (icon.isEmpty() || icon.contains(QLatin1Char('/')))
        return {};
    if (!icon.contains(QLatin1Char('.')))
        icon += QStringLiteral(".icns");
    const QString path = bundle + QStringLiteral("/Contents/Resources/") + icon;
    return QFileInfo(path).isFile() ? path : QString();
}

// Every application and preference pane of the demo Mac, wherever it lies.
void drawBundleIcons(QTextStream& err)
{
    const QString home = QDir::homePath();
    const QStringList roots { QStringLiteral("/Applications"), home + QStringLiteral("/Applications"),
        home + QStringLiteral("/.Trash"), home + QStringLiteral("/Library/PreferencePanes"),
        QStringLiteral("/Volumes") };
    for (const QString& root : roots) {
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString bundle = it.next();
            if (!bundle.endsWith(QLatin1String(".app")) && !bundle.endsWith(QLatin1String(".prefPane")))
                continue;
            const QVariantMap info = Platform::PropertyList::readFile(bundle + QStringLiteral("/Contents/Info.plist"))
                                         .value_or(QVariant())
                                         .toMap();
            QString icon = info.value(QStringLiteral("CFBundleIconFile")).toString();
            if (icon.isEmpty())
                icon = info.value(QStringLiteral("NSPrefPaneIconFile")).toString();
            const QString name
                = info.value(QStringLiteral("CFBundleName"), QFileInfo(bundle).completeBaseName()).toString();
            const QString identifier = info.value(QStringLiteral("CFBundleIdentifier")).toString();
            const QString path = iconPathInBundle(bundle, icon);
            if (!path.isEmpty() && !writeIcon(path, name, identifier)) {
                // The placeholder stays: the program shows its generic icon.
                err << "demomac: cannot write the icon " << path << "; the generic icon shows instead\n";
            }
            // Its documents' icons too: a placeholder is no image at all.
            for (const QVariant& type : info.value(QStringLiteral("CFBundleDocumentTypes")).toList()) {
                const QString document
                    = iconPathInBundle(bundle, type.toMap().value(QStringLiteral("CFBundleTypeIconFile")).toString());
                if (!document.isEmpty()
                    && !writeImage(
                        document, drawDocumentIcon(name, identifier, 512), drawDocumentIcon(name, identifier, 128)))
                    err << "demomac: cannot write the icon " << document << "; the generic icon shows instead\n";
            }
        }
    }
}

int main(int argc, char** argv)
{
    // Drawing the icons' letters needs fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (!SampleMac::isInsideSandbox()) {
        err << "demomac: run me inside the sandbox: macbox --mac <folder> -- demomac\n";
        return 64;
    }

    SampleMac mac;
    addApplications(mac);
    addLeftovers(mac);
    SampleMacExtensions::addTo(mac);
    SampleMacBrowsers::addTo(mac);
    Platform::Error error;
    if (!mac.build(&error)) {
        err << "demomac: " << error.localizedDescription() << "\n";
        return 1;
    }
    if (!SampleMacExtensions::loadJobs()) {
        err << "demomac: cannot record the loaded launch jobs\n";
        return 1;
    }
    drawBundleIcons(err);
    // The maker's web site is pointed at nothing: the demo reads nothing
    // from it (no update check that could only fail).
    QVariantMap settings = Platform::UserDefaults::persistentDomainForName(QStringLiteral(BRISKO_BUNDLE_ID));
    settings.insert(QStringLiteral("Network:Host"), QStringLiteral(""));
    if (!Platform::UserDefaults::setPersistentDomain(settings, QStringLiteral(BRISKO_BUNDLE_ID))) {
        err << "demomac: cannot write the settings of " << BRISKO_BUNDLE_ID << "\n";
        return 1;
    }
    // The administrator password that the sandbox's sudo asks for, a setting
    // of the run command.
    const QString password = qEnvironmentVariable("BRISKO_DEMO_ADMIN_PASSWORD");
    const passwd* user = getpwuid(getuid());
    if (!password.isEmpty() && user
        && !Platform::AdministratorPassword::set(QString::fromLocal8Bit(user->pw_name), password, &error)) {
        err << "demomac: cannot set the administrator password: " << error.localizedDescription() << "\n";
        return 1;
    }
    // The folder-access screens' demo: the Applications or the home folder
    // laid out unreadable, until the program is given it.
    SampleMac closed;
    const QStringList arguments = app.arguments().mid(1);
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--unreadable-applications"))
            closed.addUnreadableFolder(QStringLiteral("/Applications"));
        else if (argument == QStringLiteral("--unreadable-home"))
            closed.addUnreadableFolder(QStringLiteral("~"));
        else {
            err << "demomac: unknown option " << argument << " (--unreadable-applications, --unreadable-home)\n";
            return 64;
        }
    }
    if (!arguments.isEmpty() && !closed.build(&error)) {
        err << "demomac: " << error.localizedDescription() << "\n";
        return 1;
    }
    QTextStream(stdout) << "The sample Mac is ready.\n";
    return 0;
}
