/*
 * Recognises a disk image in the Downloads folder by its file name and starts the selection of the
 * application it names. scanDownloads() picks the newest image, stores its name as handled and
 * starts loading the configuration. tryToSelectSomeContent() then runs the selection workflow or,
 * while the configuration is loading, sets a flag that makes the load's completion call it again.
 * The fields carry no lock: that completion arrives on the main queue, where the other calls
 * belong too.
 */
#include "Model/Leftovers/AutoSelectByDmgManager.h"

#include "Core/PathsGenerator.h"
#include "Model/Leftovers/AutoSelectByDmgConfig.h"
#include "Model/Leftovers/AutoSelectByDmgSelectionWorkflow.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QSet>
#include <QVariantList>

namespace {

const QString kPrefix = QStringLiteral("brisko_");
const QString kSuffix = QStringLiteral(".dmg");

// The names stored, when the value is an array of texts only.
QStringList handledNames()
{
    const QVariant value
        = Platform::UserDefaults::standardUserDefaults().objectForKey(AutoSelectByDmgManager::kHandledNamesKey);
    // A value of another kind, or a single element that is not text, counts as no names handled;
    // the next rememberHandledName() then replaces what was stored.
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QStringList names;
    for (const QVariant& element : value.toList()) {
        if (element.typeId() != QMetaType::QString)
            return {};
        names << element.toString();
    }
    return names;
}

} // namespace

AutoSelectByDmgManager& AutoSelectByDmgManager::shared()
{
    static AutoSelectByDmgManager manager;
    return manager;
}

std::optional<QString> AutoSelectByDmgManager::appNameFromFileName(const QString& fileName)
{
    // The prefix and the suffix in any case; the name as written.
    if (fileName.size() < kPrefix.size() + kSuffix.size() || fileName.left(kPrefix.size()).toLower() != kPrefix
        || fileName.right(kSuffix.size()).toLower() != kSuffix)
        return std::nullopt;
    // The last underscore ends the name, so "brisko_My_App_12.dmg" gives "My_App".
    const qsizetype lastSeparator = fileName.lastIndexOf(QLatin1Char('_'));
    const qsizetype start = kPrefix.size();
    // In "brisko_App.dmg" the last underscore is the prefix's own, at 6, before the start at 7; in
    // "brisko__1.dmg" it is at 7 with nothing in between. Both give none.
    if (lastSeparator <= start)
        return std::nullopt;
    const QString name = fileName.mid(start, lastSeparator - start);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

void AutoSelectByDmgManager::scanDownloads()
{
    const QString downloads = PathsGenerator::GetInstance().buildUserDownloadsDirectory();
    const Platform::FileManager& files = Platform::FileManager::defaultManager();
    Platform::Error error;
    const QStringList names = files.contentsOfDirectoryAtPath(downloads, &error);
    if (!error.isNull())
        return;
    std::optional<DMGFileForAppSelection> newest;
    for (const QString& name : names) {
        const std::optional<QString> appName = appNameFromFileName(name);
        if (!appName)
            continue;
        const QString path = PathsGenerator::joinPath(downloads, name);
        const Platform::ResourceValues values = files.resourceValues(path);
        if (!values.exists || !values.creationDate.isValid())
            continue;
        // The comparison is strict, so of two images with the same date the one listed first
        // stays.
        if (!newest || values.creationDate > newest->creationDate)
            newest = DMGFileForAppSelection { QUrl::fromLocalFile(path), *appName, values.creationDate };
    }
    // Tested after the newest is chosen: a handled name ends the scan even if an older image
    // carries a new one.
    if (!newest || handledNames().contains(newest->appName))
        return;
    rememberHandledName(newest->appName);
    m_currentDmgFile = newest;
    // The completion is queued for the main queue, so with this method on the main thread m_config
    // is assigned before it runs.
    m_config = AutoSelectByDmgConfig::create([this] {
        postChanged();
        if (!m_shouldRetryAfterConfigIsLoaded)
            return;
        m_shouldRetryAfterConfigIsLoaded = false;
        tryToSelectSomeContent();
    });
}

void AutoSelectByDmgManager::rememberHandledName(const QString& appName)
{
    QStringList names = handledNames();
    if (!names.contains(appName))
        names << appName;
    QVariantList stored;
    // The set drops duplicates and the order with them, so the stored order means nothing.
    for (const QString& name : QSet<QString>(names.begin(), names.end()))
        stored << name;
    Platform::UserDefaults& defaults = Platform::UserDefaults::standardUserDefaults();
    defaults.setObject(kHandledNamesKey, stored);
    defaults.synchronize();
}

void AutoSelectByDmgManager::tryToSelectSomeContent()
{
    if (!m_currentDmgFile || !m_config)
        return;
    if (!m_config->isLoaded()) {
        m_shouldRetryAfterConfigIsLoaded = true;
        return;
    }
    // Copied out because the reset below destroys the image that holds it.
    const QString appName = m_currentDmgFile->appName;
    // Let go before the selection starts, so a second call returns at the top instead of replacing
    // the workflow under way.
    m_currentDmgFile.reset();
    postChanged();
    // Without any readable configuration the name from the file's name is
    // looked for alone; the selection only shows what it finds.
    m_performer = AutoSelectByDmgSelectionWorkflow::create(appName, m_config->selectionInfoForAppName(appName));
    // The stage's callback holds the workflow itself, so dropping this reference from inside the
    // completion does not destroy it while that callback runs.
    m_performer->start([this](bool) { m_performer.reset(); });
}

void AutoSelectByDmgManager::resetCurrentData()
{
    // Without an image nothing changes, so no notification goes out.
    if (!m_currentDmgFile)
        return;
    m_currentDmgFile.reset();
    postChanged();
}

void AutoSelectByDmgManager::resetForTesting()
{
    m_currentDmgFile.reset();
    m_config.reset();
    m_shouldRetryAfterConfigIsLoaded = false;
    m_performer.reset();
}

void AutoSelectByDmgManager::postChanged()
{
    Platform::NotificationCenter::defaultCenter().post(ChangedNotificationName());
}

std::optional<QString> AutoSelectByDmgManager::currentAppName() const
{
    if (!m_currentDmgFile)
        return std::nullopt;
    return m_currentDmgFile->appName;
}

std::optional<QString> AutoSelectByDmgManager::appNameForDisplay() const
{
    if (!m_currentDmgFile || !m_config)
        return std::nullopt;
    return m_config->displayNameForAppName(m_currentDmgFile->appName);
}
