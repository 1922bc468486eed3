/*
 * Posts the application's events through the default notification centre and reads back the
 * payloads that travel with some of them. Each Create method takes its name from the matching name
 * method and ends in postNamed, so poster and observers share one string. Key codes, a path and an
 * error travel as one value under a fixed key, and their readers check its type before handing it
 * out. A selection change differs in timing: it passes through a process-wide delayed task, which
 * first marks the TrashManager as changed.
 */
#include "Core/AppNotification.h"

#include "Core/DelayedTask.h"
#include "Model/Removal/TrashManager.h"

#include <QMetaType>
#include <QVariant>

#include <limits>

namespace {

const QString kCodeKey = QStringLiteral("Code");
const QString kErrorKey = QStringLiteral("error");

void postNamed(const QString& name, const QVariantMap& userInfo = {})
{
    Platform::NotificationCenter::defaultCenter().post(name, userInfo);
}

// Judges the stored type, not whether a conversion would work: the string "36" converts to a
// number yet is refused, and so is a bool. An invalid variant, as a lookup of an absent key gives,
// falls to the default branch too.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The key code of a key-press notification of the given name; 0 when the
// name differs or the payload holds no code that fits 16 bits.
uint16_t keyCodeFrom(const Platform::Notification& notification, const QString& expectedName)
{
    // Both kinds of key press store their code under the same key, so the name is what tells them
    // apart.
    if (notification.name != expectedName)
        return 0;
    const QVariant value = notification.userInfo.value(kCodeKey);
    if (!isNumber(value))
        return 0;
    bool ok = false;
    const qlonglong code = value.toLongLong(&ok);
    // The range is tested on the wide type before narrowing: 65535 passes, while 65536 would wrap
    // to 0 and -1 to 65535 in the cast below, so both are turned away here.
    if (!ok || code < 0 || code > std::numeric_limits<uint16_t>::max())
        return 0;
    return static_cast<uint16_t>(code);
}

// Stores the code as uint, a type isNumber accepts, so keyCodeFrom gives back the same number: 53
// goes in and 53 comes out.
void postKeyCode(const QString& name, uint16_t code)
{
    postNamed(name, { { kCodeKey, QVariant::fromValue(static_cast<uint>(code)) } });
}

} // namespace

QString AppNotification::PrepareForRescanNotificationName()
{
    return QStringLiteral("PrepareForRescanNotification");
}

void AppNotification::CreatePrepareForRescanNotification()
{
    postNamed(PrepareForRescanNotificationName());
}

QString AppNotification::StartRescanNotificationName()
{
    return QStringLiteral("StartRescanNotification");
}

void AppNotification::CreateStartRescanNotification()
{
    postNamed(StartRescanNotificationName());
}

QString AppNotification::ScanFinishedNotificationName()
{
    return QStringLiteral("ScanFinishedNotification");
}

void AppNotification::CreateScanFinishedNotification()
{
    postNamed(ScanFinishedNotificationName());
}

QString AppNotification::ScanSearchStartedNotificationName()
{
    return QStringLiteral("ScanSearchStartedNotification");
}

void AppNotification::CreateScanSearchStartedNotification()
{
    postNamed(ScanSearchStartedNotificationName());
}

QString AppNotification::ItemSelectionChangedNotificationName()
{
    // The text differs from the method's name, as it does for ContainerDataChanged, so an observer
    // must register with what this method returns.
    return QStringLiteral("DuplicateItemSelectionChangedNotification");
}

namespace {

// The task is made at first use, by a post or by the pending query, and the initialisation of a
// local static runs once even with several threads. The widened delay is about 0.1000000015 s.
DelayedTask& itemSelectionChangedTask()
{
    // One task for the process; never destroyed, so that no timer outlives
    // the event loop at exit. The delay is the single-precision 0.1 widened.
    static DelayedTask* const task = new DelayedTask(static_cast<double>(0.1f), [] {
        // The summary must be stale before observers read it.
        TrashManager::sharedInstance()->markAsChanged();
        postNamed(AppNotification::ItemSelectionChangedNotificationName());
    });
    return *task;
}

} // namespace

void AppNotification::CreateItemSelectionChangedNotification()
{
    // Hands the request to the delayed task and returns; observers are not called from here, so a
    // caller must not count on their having run.
    itemSelectionChangedTask().doTask();
}

bool AppNotification::isItemSelectionChangedPendingForTesting()
{
    return itemSelectionChangedTask().isPending();
}

QString AppNotification::ContainerDataChangedNotificationName()
{
    return QStringLiteral("DuplicatesContainerDataChangedNotification");
}

void AppNotification::CreateContainerDataChangedNotification()
{
    postNamed(ContainerDataChangedNotificationName());
}

QString AppNotification::FindInActiveViewNotificationName()
{
    return QStringLiteral("FindInActiveViewNotification");
}

void AppNotification::CreateFindInActiveViewNotification()
{
    postNamed(FindInActiveViewNotificationName());
}

QString AppNotification::SkipListChangedNotificationName()
{
    return QStringLiteral("SkipListChangedNotification");
}

void AppNotification::CreateSkipListChangedNotification()
{
    postNamed(SkipListChangedNotificationName());
}

QString AppNotification::RevealInFinderNotificationName()
{
    return QStringLiteral("RevealInFinderNotification");
}

void AppNotification::CreateRevealInFinderNotification()
{
    postNamed(RevealInFinderNotificationName());
}

QString AppNotification::GetInfoNotificationName()
{
    return QStringLiteral("GetInfoNotification");
}

void AppNotification::CreateGetInfoNotification()
{
    postNamed(GetInfoNotificationName());
}

QString AppNotification::MakeWindowControlButtonsForemostNotificationName()
{
    return QStringLiteral("MakeWindowControlButtonsForemostNotification");
}

void AppNotification::CreateMakeWindowControlButtonsForemostNotification()
{
    postNamed(MakeWindowControlButtonsForemostNotificationName());
}

QString AppNotification::MakeDependenciesViewActiveNotificationName()
{
    return QStringLiteral("MakeDependenciesViewActiveNotification");
}

void AppNotification::CreateMakeDependenciesViewActiveNotification()
{
    postNamed(MakeDependenciesViewActiveNotificationName());
}

QString AppNotification::KeyPressedNotificationName()
{
    return QStringLiteral("KeyPressedNotification");
}

void AppNotification::CreateKeyPressedNotificationWithCode(uint16_t code)
{
    postKeyCode(KeyPressedNotificationName(), code);
}

uint16_t AppNotification::GetKeyCodeFromNotification(const Platform::Notification& notification)
{
    // An ExtKeyPressed notification gives 0 here even when it holds a code, because the expected
    // name differs.
    return keyCodeFrom(notification, KeyPressedNotificationName());
}

QString AppNotification::ExtKeyPressedNotificationName()
{
    return QStringLiteral("ExtKeyPressedNotification");
}

void AppNotification::CreateExtKeyPressedNotificationWithCode(uint16_t code)
{
    postKeyCode(ExtKeyPressedNotificationName(), code);
}

uint16_t AppNotification::GetExtKeyCodeFromNotification(const Platform::Notification& notification)
{
    return keyCodeFrom(notification, ExtKeyPressedNotificationName());
}

QString AppNotification::LargeAndOldFilterChangedNotificationName()
{
    return QStringLiteral("LargeAndOldFilterChangedNotification");
}

void AppNotification::CreateLargeAndOldFilterChangedNotification()
{
    postNamed(LargeAndOldFilterChangedNotificationName());
}

QString AppNotification::KnowledgeBaseUpdatedNotificationName()
{
    return QStringLiteral("KnowledgeBaseUpdatedNotification");
}

void AppNotification::CreateKnowledgeBaseUpdatedNotification()
{
    postNamed(KnowledgeBaseUpdatedNotificationName());
}

QString AppNotification::NewsWasMarkedAsReadNotificationName()
{
    // This text and the one of ShowApplicationsAndRescan start in lower case and end in
    // "NotificationName"; a name spelt by hand after the usual pattern would match no post.
    return QStringLiteral("newsWasMarkedAsReadNotificationName");
}

void AppNotification::CreateNewsWasMarkedAsReadNotification()
{
    postNamed(NewsWasMarkedAsReadNotificationName());
}

QString AppNotification::ShowApplicationsAndRescanNotificationName()
{
    return QStringLiteral("showApplicationsAndRescanNotificationName");
}

void AppNotification::CreateShowApplicationsAndRescanNotification()
{
    postNamed(ShowApplicationsAndRescanNotificationName());
}

QString AppNotification::NewestExtensionsCountChangedNotificationName()
{
    // Has no Create method beside it, and neither has the next name: this class supplies the text,
    // and posting is left to the holder of the name.
    return QStringLiteral("NewestExtensionsCountChangedNotification");
}

QString AppNotification::NewestRemainsCountChangedNotificationName()
{
    return QStringLiteral("NewestRemainsCountChangedNotification");
}

QString AppNotification::SettingsDidChangeNotificationName()
{
    return QStringLiteral("SettingsDidChangeNotification");
}

void AppNotification::CreateSettingsDidChangeNotification()
{
    postNamed(SettingsDidChangeNotificationName());
}

QString AppNotification::CantDeleteApplicationNotificationName()
{
    return QStringLiteral("CantDeleteApplicationNotificationName");
}

QString AppNotification::CantDeleteApplicationNotificationPathKey()
{
    return QStringLiteral("path");
}

void AppNotification::CreateCantDeleteApplicationNotificationWithPath(const QString& path)
{
    // Null and empty differ for QString: a null path stops here, while an empty one that is not
    // null is posted.
    if (path.isNull())
        return;
    postNamed(CantDeleteApplicationNotificationName(), { { CantDeleteApplicationNotificationPathKey(), path } });
}

QString AppNotification::GetPathFromCantDeleteApplicationNotification(const Platform::Notification& notification)
{
    // Unlike the key code readers, this one does not look at the notification's name: any
    // notification with a string under this key yields it.
    const QVariant value = notification.userInfo.value(CantDeleteApplicationNotificationPathKey());
    // Tested on the type because toString would also turn a number into text: 5 would come back as
    // the path "5".
    if (value.typeId() != QMetaType::QString)
        return {};
    return value.toString();
}

QString AppNotification::ShowGrantAccessToControlAppErrorNotificationName()
{
    return QStringLiteral("App:ShowGrantAccessToControlAppErrorNotification");
}

void AppNotification::CreateShowGrantAccessToControlAppErrorNotificationWithError(const Platform::Error& error)
{
    if (error.isNull())
        return;
    postNamed(ShowGrantAccessToControlAppErrorNotificationName(), { { kErrorKey, QVariant::fromValue(error) } });
}

std::optional<Platform::Error> AppNotification::GetErrorFromGrantAccessToControlAppErrorNotification(
    const Platform::Notification& notification)
{
    const QVariant value = notification.userInfo.value(kErrorKey);
    // A custom type gets its id at run time, so there is no enumerator to compare with as for
    // QString; the whole metatype is compared. An absent key gives an invalid variant, which
    // differs from it and ends in none.
    if (value.metaType() != QMetaType::fromType<Platform::Error>())
        return std::nullopt;
    return value.value<Platform::Error>();
}

QString AppNotification::DiskAccessChangedNotificationName()
{
    return QStringLiteral("DiskAccessChangedNotification");
}

void AppNotification::CreateDiskAccessChangedNotification()
{
    postNamed(DiskAccessChangedNotificationName());
}
