/*
 * Turns a fixed list of bundle identifier texts into domain objects and passes them to a caller's
 * block. The objects are made once, on the first enumeration, and shared by all later ones.
 */
#include "Model/KnowledgeBase/KnowledgeBaseSystemDomains.h"

#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"

// Builds a fresh list on each call; the enumeration below uses it once and keeps the objects made
// from it. The order here is the order in which the block sees the domains, so the broad
// "com.apple" comes after the more specific entries below it.
QStringList KnowledgeBaseSystemDomains::CreateDomains()
{
    return {
        QStringLiteral("com.apple.ActivityMonitor"),
        QStringLiteral("com.apple.AddressBook"),
        QStringLiteral("com.apple.airport.airportutility"),
        QStringLiteral("com.apple.appstore"),
        QStringLiteral("com.apple.audio.AudioMIDISetup"),
        QStringLiteral("com.apple.Automator"),
        QStringLiteral("com.apple.backup.launcher"),
        QStringLiteral("com.apple.BluetoothFileExchange"),
        QStringLiteral("com.apple.bootcampassistant"),
        QStringLiteral("com.apple.calculator"),
        QStringLiteral("com.apple.Chess"),
        QStringLiteral("com.apple.ColorSyncUtility"),
        QStringLiteral("com.apple.Console"),
        QStringLiteral("com.apple.dashboardlauncher"),
        QStringLiteral("com.apple.Dictionary"),
        QStringLiteral("com.apple.DigitalColorMeter"),
        QStringLiteral("com.apple.Disk-Utility"),
        QStringLiteral("com.apple.DiskUtility"),
        QStringLiteral("com.apple.exposelauncher"),
        QStringLiteral("com.apple.FaceTime"),
        QStringLiteral("com.apple.FontBook"),
        QStringLiteral("com.apple.gamecenter"),
        QStringLiteral("com.apple.Grab"),
        QStringLiteral("com.apple.grapher"),
        QStringLiteral("com.apple.iBooksX"),
        QStringLiteral("com.apple.iCal"),
        QStringLiteral("com.apple.iChat"),
        QStringLiteral("com.apple.Image_Capture"),
        QStringLiteral("com.apple.iTunes"),
        QStringLiteral("com.apple.keychainaccess"),
        QStringLiteral("com.apple.launchpad.launcher"),
        QStringLiteral("com.apple.mail"),
        QStringLiteral("com.apple.Maps"),
        QStringLiteral("com.apple.MigrateAssistant"),
        QStringLiteral("com.apple.Notes"),
        QStringLiteral("com.apple.PhotoBooth"),
        QStringLiteral("com.apple.Photos"),
        QStringLiteral("com.apple.Preview"),
        QStringLiteral("com.apple.QuickTimePlayerX"),
        QStringLiteral("com.apple.reminders"),
        QStringLiteral("com.apple.Safari"),
        QStringLiteral("com.apple.ScriptEditor2"),
        QStringLiteral("com.apple.siri.launcher"),
        QStringLiteral("com.apple.Siri"),
        QStringLiteral("com.apple.Stickies"),
        QStringLiteral("com.apple.systempreferences"),
        QStringLiteral("com.apple.SystemProfiler"),
        QStringLiteral("com.apple.Terminal"),
        QStringLiteral("com.apple.TextEdit"),
        QStringLiteral("com.apple.VoiceOverUtility"),
        QStringLiteral("com.apple.X11redirect"),
        QStringLiteral("com.apple"),
        QStringLiteral("net.java.openjdk"),
        QStringLiteral("org.cups"),
    };
}

void KnowledgeBaseSystemDomains::EnumerateDomains(
    const std::function<void(const std::shared_ptr<DomainIdentifier>&)>& block)
{
    // The language makes this initialisation run once even when several threads arrive together.
    // Later calls hand out the same objects, so a block that changed one would change it for every
    // later caller.
    static const QList<std::shared_ptr<DomainIdentifier>> domains = [] {
        QList<std::shared_ptr<DomainIdentifier>> made;
        for (const QString& entry : CreateDomains()) {
            // An entry for which no identifier is made is left out, so the block never receives a
            // null pointer.
            if (auto domain = DomainBundleIdentifier::initWithBundleId(entry))
                made.append(domain);
        }
        return made;
    }();
    if (!block)
        return;
    // The list is complete and constant by now, so a block may itself start another enumeration.
    for (const auto& domain : domains)
        block(domain);
}
