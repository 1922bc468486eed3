/*
 * Serves two kinds of login item from one class, with m_isSandboxedLoginItem choosing the rules. A
 * helper is filled from its application: the main path is the application, the executable path the
 * helper inside it. A session entry starts with just a name; its path, record and icon come later
 * through setters. The flag starts false and createItemWithPath leaves it so, which means a helper
 * answers as a session entry until setIsSandboxedLoginItem(true) is called. The record is the one
 * field here read and set under a lock.
 */
#include "Model/Extensions/LoginItemExtItem.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Model/Extensions/SessionLoginItems.h"
#include "Model/Removal/RemoveDisplayExtensionLoginItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"

#include <algorithm>
#include <mutex>

namespace {

// The record is read by the removal's queues while the scan sets it.
std::mutex& recordLock()
{
    // One lock serves the items together; it is held just long enough to copy or replace a
    // pointer.
    static std::mutex lock;
    return lock;
}

QString textOf(const QVariant& value)
{
    // A number or date would convert to text through toString(), so the type is checked first.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// The name without a file extension after its last dot ("Player.app"
// gives "Player"); a dot inside a name ("Dr. Cleaner") ends no extension,
// which holds no blank.
QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot (".hidden") or a trailing one ("Name.") leaves the name whole.
    if (dot <= 0 || dot == name.size() - 1)
        return name;
    const QStringView extension = QStringView(name).mid(dot + 1);
    const bool blank = std::any_of(extension.begin(), extension.end(), [](QChar c) { return c.isSpace(); });
    return blank ? name : name.left(dot);
}

// The entry of the application's login-items folder a helper stands for:
// the first one the file manager names, but ".DS_Store". One application
// keeps a helper that only switches its launcher off first; its launcher is
// the login item.
QString helperEntryOfApplication(const QString& applicationPath)
{
    const QString folder = applicationPath + QStringLiteral("/Contents/Library/LoginItems");
    for (const QString& name : Platform::FileManager::defaultManager().contentsOfDirectoryAtPath(folder)) {
        if (name == QLatin1String(".DS_Store"))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        if (path.endsWith(QLatin1String("/OneDrive.app/Contents/Library/LoginItems/Launcher Disabler.app")))
            return folder + QStringLiteral("/OneDrive Launcher.app");
        return path;
    }
    // A missing or empty folder gives a null text, which the callers test with isNull().
    return {};
}

} // namespace

std::shared_ptr<LoginItemExtItem> LoginItemExtItem::initNonSandboxedLoginItemWithGroup(
    const std::shared_ptr<GenericExtGroup>& group, bool enabled, const QString& displayName)
{
    auto item = std::make_shared<LoginItemExtItem>();
    item->initWithGroup(group);
    item->m_nonSandboxedLoginItemName = displayName;
    // "Player.app" is shown as "Player Login Item", while nonSandboxedLoginItemName() keeps
    // "Player.app".
    item->setName(withoutExtension(displayName) + QStringLiteral(" Login Item"));
    item->setExecutablePath(QString());
    item->setIsEnabled(enabled);
    item->setCanBeDisabled(true);
    return item;
}

void LoginItemExtItem::createItemWithPath(const QString& path)
{
    // Without a bundle or a "CFBundleName" text, the item keeps the name it had.
    if (const auto application = Platform::Bundle::bundleWithPath(path)) {
        const QString bundleName = textOf(application->objectForInfoDictionaryKey(QStringLiteral("CFBundleName")));
        if (!bundleName.isEmpty())
            setName(QStringLiteral("%1 Login Item").arg(bundleName));
    }
    const QString helper = helperEntryOfApplication(path);
    // Set even when null: isRemoved() then reports a helper without a file as gone.
    setExecutablePath(helper);
    if (const auto bundle = helper.isNull() ? nullptr : Platform::Bundle::bundleWithPath(helper))
        setBundleID(bundle->bundleIdentifier());
    setMainAppPath(path);
}

QString LoginItemExtItem::pathToRevealInFinder() const
{
    return m_isSandboxedLoginItem ? mainAppPath() : executablePath();
}

QString LoginItemExtItem::displayPath() const
{
    const QString path = m_isSandboxedLoginItem ? mainAppPath() : executablePath();
    return path.isNull() ? QStringLiteral("Broken Login Item") : path;
}

uint64_t LoginItemExtItem::totalSize() const
{
    // An entry counts as zero bytes and as already measured, so nobody waits for its size.
    return m_isSandboxedLoginItem ? GenericExtItem::totalSize() : 0;
}

bool LoginItemExtItem::totalSizeCalculated() const
{
    return m_isSandboxedLoginItem ? GenericExtItem::totalSizeCalculated() : true;
}

bool LoginItemExtItem::isCanBeSelected() const
{
    return m_isSandboxedLoginItem ? GenericExtItem::isCanBeSelected() : true;
}

bool LoginItemExtItem::isRemoved() const
{
    if (m_isSandboxedLoginItem) {
        const QString path = executablePath();
        return path.isNull() || !NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path);
    }
    // The record is copied out first, so the lock is not held while the session list is searched.
    return !SessionLoginItems::sharedInstance().hasRecord(loginItemRecord());
}

std::shared_ptr<RemoveDisplayItem> LoginItemExtItem::buildRemoveDisplayItem()
{
    // An entry goes by its record in the session list, not by a file, so it needs its own kind of
    // display item.
    if (!m_isSandboxedLoginItem)
        return RemoveDisplayExtensionLoginItem::createWithExtensionLoginItem(shared_from_this());
    return GenericExtItem::buildRemoveDisplayItem();
}

std::shared_ptr<SessionLoginItemRecord> LoginItemExtItem::loginItemRecord() const
{
    std::lock_guard lock(recordLock());
    return m_loginItemRecord;
}

void LoginItemExtItem::setLoginItemRecord(const std::shared_ptr<SessionLoginItemRecord>& record)
{
    std::lock_guard lock(recordLock());
    m_loginItemRecord = record;
}

QString LoginItemExtItem::pathForIcon() const
{
    return m_isSandboxedLoginItem ? mainAppPath() : executablePath();
}

QString LoginItemExtItem::skipIdentityWithoutPath() const
{
    const auto record = loginItemRecord();
    if (m_isSandboxedLoginItem || !record)
        return {};
    return record->url().toString(QUrl::FullyEncoded) + QLatin1Char(':') + name();
}
