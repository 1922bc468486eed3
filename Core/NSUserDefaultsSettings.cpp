/*
 * Gives typed access to the application's preferences in the standard user defaults through static
 * methods that share no object state. A plain key goes to the store on each call through the small
 * read and write helpers. A cached key goes through one process-wide CachedDefaultsValue, so it
 * has to be changed through its setter here for later reads to agree. Defaults are passed in from
 * this code. Some setters do more than store: they register the helper, post a notification or
 * mark a second setting, and code that writes the key directly loses those effects.
 */
#include "Core/NSUserDefaultsSettings.h"

#include "Core/AppNotification.h"
#include "Core/CachedDefaultsValue.h"
#include "Core/NSUserDefaultsExtra.h"
#include "Core/WatcherSettings.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Workspace/Workspace.h"

#include <algorithm>

namespace {

// Has to lie within 0 to 6 itself, because validSort returns its default unchecked.
constexpr int kDefaultSortType = 2; // total size, largest first

// These names tie the code to values already saved on users' machines. Renaming one makes the
// saved value unreachable, and the setting falls back to its default.
const QString kAppsSortTypeKey = QStringLiteral("KEY_appsSortType_1");
const QString kExtItemsFilterTypeKey = QStringLiteral("KEY_extItemsFilterType");
const QString kMonitorTrashFolderKey = QStringLiteral("KEY_monitorTrashFolder");
const QString kShowMonitorTrashFolderAlertButtonKey = QStringLiteral("KEY_showMonitorTrashFolderAlertButton");
const QString kLastRecommendationTwoDateKey = QStringLiteral("KEY_lastRecommendationTwoDate");
const QString kLastRecommendationThreeDateKey = QStringLiteral("KEY_lastRecommendationThreeDate");
const QString kDontShowAlertForRemoveFromNotificationKey = QStringLiteral("KEY_dontShowAlertForRemoveFromNotification");
const QString kWasConfirmationFinderAlertShownKey = QStringLiteral("KEY_wasConfirmationFinderAlertShown");
const QString kDontShowConfirmationFinderAlertKey = QStringLiteral("KEY_dontShowConfirmationFinderAlert");
// The last three keys carry no KEY_ prefix; aligning them with the others would orphan the stored
// choices.
const QString kShowRevealInFinderAliasAlertKey = QStringLiteral("showRevealInFinderAliasAlert");
const QString kShowRevealInFinderHiddensAlertKey = QStringLiteral("showRevealInFinderHiddensAlert");
const QString kShowOpenPrefPaneGrantAccessWarningAlertKey
    = QStringLiteral("showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert");

Platform::UserDefaults& store()
{
    return Platform::UserDefaults::standardUserDefaults();
}

bool readBool(const QString& key, bool defaultValue)
{
    return NSUserDefaultsExtra::getBoolValueForKey(store(), key, defaultValue);
}

// The save helpers take the value before the key, the reverse of the order used by this wrapper
// and by the get helpers.
void writeBool(const QString& key, bool value)
{
    NSUserDefaultsExtra::saveBoolValue(store(), value, key);
}

uint64_t readUnsigned(const QString& key, uint64_t defaultValue)
{
    return NSUserDefaultsExtra::getUnsignedLongLongValueForKey(store(), key, defaultValue);
}

void writeUnsigned(const QString& key, uint64_t value)
{
    NSUserDefaultsExtra::saveUnsignedLongLongValue(store(), value, key);
}

// The cached settings: one process-wide value each, created (and read from
// the store) on first use.
#define BRISKO_CACHED_SETTING(function, key, defaultValue)                                                             \
    CachedDefaultsValue& function()                                                                                    \
    {                                                                                                                  \
        static const std::shared_ptr<CachedDefaultsValue> value                                                        \
            = CachedDefaultsValue::initWithKey(QStringLiteral(key), defaultValue);                                     \
        return *value;                                                                                                 \
    }

// Each default has the type its accessor below works with: bool, quint64 or list. skipExtensions
// alone gets an empty QVariant, as its getter can answer with no dictionary. The initialiser of a
// function-local static runs once even if several threads make the first call together.
BRISKO_CACHED_SETTING(unsafeUninstallModeValue, "KEY_unsafeUninstallMode", QVariant(false))
BRISKO_CACHED_SETTING(
    largeOldMinDateIntervalValue, "KEY_largeOldMinDateInterval", QVariant::fromValue<quint64>(2678400))
BRISKO_CACHED_SETTING(largeOldMinSizeValue, "KEY_largeOldMinSize", QVariant::fromValue<quint64>(5000000))
BRISKO_CACHED_SETTING(cleanedFileSizeValue, "KEY_cleanedFileSize", QVariant::fromValue<quint64>(0))
BRISKO_CACHED_SETTING(oldSkipApplicationsValue, "KEY_skip_applications", QVariant(QVariantList()))
BRISKO_CACHED_SETTING(skipLeftoversValue, "KEY_skip_leftovers", QVariant(QVariantList()))
BRISKO_CACHED_SETTING(skipExtensionsValue, "KEY_skip_extensions", QVariant())
BRISKO_CACHED_SETTING(removeFilesPermanentlyValue, "KEY_removeFilesPermanently", QVariant(false))
BRISKO_CACHED_SETTING(showSuccessfulRemoveWindowValue, "showSuccessfullRemoveWindow", QVariant(true))
BRISKO_CACHED_SETTING(logRemovedFilesValue, "KEY_logRemovedFiles", QVariant(true))
BRISKO_CACHED_SETTING(sendAnonymousDataValue, "KEY_sendAnonymousData", QVariant(false))
BRISKO_CACHED_SETTING(sendAnonymousDataChangedByUserValue, "KEY_sendAnonymousDataChangedByUser", QVariant(false))
BRISKO_CACHED_SETTING(shownCoreExtensionsValue, "KEY_shownCoreExtensions", QVariant(false))
BRISKO_CACHED_SETTING(dontShowCoreExtensionsAlertDialogValue, "KEY_dontShowCoreExtensionsAlertDialog", QVariant(false))

#undef BRISKO_CACHED_SETTING

void postHideRecommendation(const QVariantMap& userInfo)
{
    Platform::NotificationCenter::defaultCenter().post(
        NSUserDefaultsSettings::kHideRecommendationWithTypeNotificationName, userInfo);
}

} // namespace

// Sort type

bool NSUserDefaultsSettings::isValidSort(int sortType)
{
    // validSort spells out the same limits for stored values, so a new sort type means changing
    // both places.
    return sortType >= 0 && sortType <= 6;
}

// Turns a stored object of unknown type into a usable sort type. With a default of 2, a stored 3
// gives 3, while -1, 7 or an object that yields no integer gives 2.
int NSUserDefaultsSettings::validSort(const QVariant& object, int defaultValue)
{
    const auto value = NSUserDefaultsExtra::integerFromObject(object);
    // The range is tested before the cast to int, so a number too large for int is rejected
    // instead of being narrowed into a valid one.
    if (!value || *value < 0 || *value > 6)
        return defaultValue;
    return int(*value);
}

int NSUserDefaultsSettings::appsSortType()
{
    // An unusable stored value is replaced only in the answer; the store keeps it until the next
    // valid setAppsSortType.
    return validSort(store().objectForKey(kAppsSortTypeKey), kDefaultSortType);
}

void NSUserDefaultsSettings::setAppsSortType(int sortType)
{
    // Returns silently: the earlier order stays in force and the caller gets no sign of the
    // refusal.
    if (!isValidSort(sortType))
        return;
    store().setObject(kAppsSortTypeKey, qint64(sortType));
    store().synchronize();
}

// Extensions filter

int NSUserDefaultsSettings::extItemsFilterType()
{
    const auto value = NSUserDefaultsExtra::integerFromObject(store().objectForKey(kExtItemsFilterTypeKey));
    // The filtering happens on reading, since the setter stores its argument unchecked: after
    // setExtItemsFilterType(5) this returns 0.
    return (value && (*value == 0 || *value == 1)) ? int(*value) : 0;
}

void NSUserDefaultsSettings::setExtItemsFilterType(int filterType)
{
    store().setObject(kExtItemsFilterTypeKey, qint64(filterType));
    store().synchronize();
}

// Trash monitoring

bool NSUserDefaultsSettings::isHelperRunning()
{
    // Looks through the running applications anew on each call, so the answer is a snapshot that
    // may be out of date soon after.
    const QString helperID = WatcherSettings::GetInstance().getHelperAppBundleID();
    const auto running = Platform::Workspace::runningApplications();
    return std::any_of(running.begin(), running.end(),
        [&](const Platform::RunningApplication& app) { return app.bundleIdentifier == helperID; });
}

bool NSUserDefaultsSettings::monitorTrashFolder()
{
    // The stored switch comes first, so the scan of running applications is skipped while it is
    // off. A false result does not tell whether the switch is off or the helper is not running.
    return readBool(kMonitorTrashFolderKey, false) && isHelperRunning();
}

void NSUserDefaultsSettings::setMonitorTrashFolder(bool enabled)
{
    WatcherSettings::GetInstance().enableHelperInLoginItems(enabled);
    writeBool(kMonitorTrashFolderKey, enabled);
    // Posted when monitoring is switched off as well as on, after the new value has been written,
    // so a receiver that reads the key finds the new state.
    postHideRecommendation({ { kHideRecommendationTypeKey, 0 } });
}

void NSUserDefaultsSettings::activateMonitorTrashFolder()
{
    // Tests whether the key exists, not what it holds: a stored false is a choice already made and
    // must not be turned back into true.
    if (store().hasObjectForKey(kMonitorTrashFolderKey))
        return;
    setMonitorTrashFolder(true);
}

void NSUserDefaultsSettings::restartMonitorTrashFolderIfNeeded()
{
    // The switch is read by itself first because monitorTrashFolder is false in two cases. Relying
    // on that alone would also register the helper for a user who has switched monitoring off.
    if (!readBool(kMonitorTrashFolderKey, false) || monitorTrashFolder())
        return;
    const WatcherSettings& watcher = WatcherSettings::GetInstance();
    // Taking the helper out and putting it back renews its registration. Going through
    // setMonitorTrashFolder instead would also rewrite the switch and post the hide notification.
    watcher.enableHelperInLoginItems(false);
    watcher.enableHelperInLoginItems(true);
}

bool NSUserDefaultsSettings::showMonitorTrashFolderAlertButton()
{
    return readBool(kShowMonitorTrashFolderAlertButtonKey, true);
}

void NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(bool show)
{
    writeBool(kShowMonitorTrashFolderAlertButtonKey, show);
    // The payload is empty here, so receivers must cope with a missing type entry. Hiding the
    // button posts nothing.
    if (show)
        postHideRecommendation({});
}

// Plain settings

uint64_t NSUserDefaultsSettings::lastRecommendationTwoDate()
{
    // With no date stored the answer is 0, the start of 1970, so any interval reckoned from it
    // comes out very long.
    return readUnsigned(kLastRecommendationTwoDateKey, 0);
}

void NSUserDefaultsSettings::setLastRecommendationTwoDate(uint64_t date)
{
    writeUnsigned(kLastRecommendationTwoDateKey, date);
}

uint64_t NSUserDefaultsSettings::lastRecommendationThreeDate()
{
    return readUnsigned(kLastRecommendationThreeDateKey, 0);
}

void NSUserDefaultsSettings::setLastRecommendationThreeDate(uint64_t date)
{
    writeUnsigned(kLastRecommendationThreeDateKey, date);
}

bool NSUserDefaultsSettings::dontShowAlertForRemoveFromNotification()
{
    return readBool(kDontShowAlertForRemoveFromNotificationKey, false);
}

void NSUserDefaultsSettings::setDontShowAlertForRemoveFromNotification(bool value)
{
    writeBool(kDontShowAlertForRemoveFromNotificationKey, value);
}

bool NSUserDefaultsSettings::wasConfirmationFinderAlertShown()
{
    return readBool(kWasConfirmationFinderAlertShownKey, false);
}

void NSUserDefaultsSettings::setWasConfirmationFinderAlertShown(bool value)
{
    writeBool(kWasConfirmationFinderAlertShownKey, value);
}

bool NSUserDefaultsSettings::dontShowConfirmationFinderAlert()
{
    // Kept under a key of its own, apart from wasConfirmationFinderAlertShown; neither setter
    // touches the other's value.
    return readBool(kDontShowConfirmationFinderAlertKey, false);
}

void NSUserDefaultsSettings::setDontShowConfirmationFinderAlert(bool value)
{
    writeBool(kDontShowConfirmationFinderAlertKey, value);
}

bool NSUserDefaultsSettings::showRevealInFinderAliasAlert()
{
    // The show keys default to true and the dontShow keys to false, so in both senses an untouched
    // store lets the alert appear.
    return readBool(kShowRevealInFinderAliasAlertKey, true);
}

void NSUserDefaultsSettings::setShowRevealInFinderAliasAlert(bool value)
{
    writeBool(kShowRevealInFinderAliasAlertKey, value);
}

bool NSUserDefaultsSettings::showRevealInFinderHiddensAlert()
{
    return readBool(kShowRevealInFinderHiddensAlertKey, true);
}

void NSUserDefaultsSettings::setShowRevealInFinderHiddensAlert(bool value)
{
    writeBool(kShowRevealInFinderHiddensAlertKey, value);
}

bool NSUserDefaultsSettings::showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert()
{
    return readBool(kShowOpenPrefPaneGrantAccessWarningAlertKey, true);
}

void NSUserDefaultsSettings::setShowOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert(bool value)
{
    writeBool(kShowOpenPrefPaneGrantAccessWarningAlertKey, value);
}

// Cached settings

bool NSUserDefaultsSettings::unsafeUninstallMode()
{
    return unsafeUninstallModeValue().getBoolValue();
}

void NSUserDefaultsSettings::setUnsafeUninstallMode(bool value)
{
    unsafeUninstallModeValue().saveBoolValue(value);
}

uint64_t NSUserDefaultsSettings::largeAndOldMinDateInterval()
{
    // In seconds; the default of 2678400 is 31 x 86400, that is 31 days.
    return largeOldMinDateIntervalValue().getUnsignedLongLongValue();
}

void NSUserDefaultsSettings::setLargeAndOldMinDateInterval(uint64_t seconds)
{
    largeOldMinDateIntervalValue().saveUnsignedLongLongValue(seconds);
}

uint64_t NSUserDefaultsSettings::largeAndOldMinSize()
{
    // In bytes; the default of 5000000 is 5 MB counted in decimal units.
    return largeOldMinSizeValue().getUnsignedLongLongValue();
}

void NSUserDefaultsSettings::setLargeAndOldMinSize(uint64_t bytes)
{
    largeOldMinSizeValue().saveUnsignedLongLongValue(bytes);
}

uint64_t NSUserDefaultsSettings::cleanedFileSize()
{
    return cleanedFileSizeValue().getUnsignedLongLongValue();
}

void NSUserDefaultsSettings::setCleanedFileSize(uint64_t bytes)
{
    // Replaces the stored figure and adds nothing to it. A caller keeping a running total reads,
    // adds and writes back, and has to serialise those steps itself if several threads do so.
    cleanedFileSizeValue().saveUnsignedLongLongValue(bytes);
}

QStringList NSUserDefaultsSettings::oldSkipApplications()
{
    QStringList paths;
    for (const QVariant& entry : oldSkipApplicationsValue().getArrayValue().value_or(QVariantList())) {
        // Other types are skipped, not converted: toString would turn a number 42 into the path
        // "42". A list of "/a", 42 and "/b" gives two paths.
        if (entry.typeId() == QMetaType::QString)
            paths.append(entry.toString());
    }
    return paths;
}

void NSUserDefaultsSettings::eraseOldSkipApplications()
{
    // Through the cached value, so that a later read does not hand out the
    // erased list again.
    oldSkipApplicationsValue().saveArrayValue(std::nullopt);
}

QVariantList NSUserDefaultsSettings::skipLeftoversData()
{
    // A missing list and an empty one look the same to the caller, whereas skipExtensionItemsInfo
    // passes the missing case on.
    return skipLeftoversValue().getArrayValue().value_or(QVariantList());
}

void NSUserDefaultsSettings::setSkipLeftoversData(const std::optional<QVariantList>& data)
{
    skipLeftoversValue().saveArrayValue(data);
    // Comes after the save, so a receiver that reads the list again gets the new one.
    AppNotification::CreateSkipListChangedNotification();
}

std::optional<QVariantMap> NSUserDefaultsSettings::skipExtensionItemsInfo()
{
    return skipExtensionsValue().getDictionaryValue();
}

void NSUserDefaultsSettings::setSkipExtensionItemsInfo(const std::optional<QVariantMap>& info)
{
    skipExtensionsValue().saveDictionaryValue(info);
    // The same notification serves both skip lists and is given nothing that names the changed
    // one, so receivers have to consider both.
    AppNotification::CreateSkipListChangedNotification();
}

bool NSUserDefaultsSettings::removeFilesPermanently()
{
    // Off by default, so permanent removal has to be switched on, while logging of removed files
    // is on from the start.
    return removeFilesPermanentlyValue().getBoolValue();
}

void NSUserDefaultsSettings::setRemoveFilesPermanently(bool value)
{
    removeFilesPermanentlyValue().saveBoolValue(value);
}

bool NSUserDefaultsSettings::showSuccessfulRemoveWindow()
{
    return showSuccessfulRemoveWindowValue().getBoolValue();
}

void NSUserDefaultsSettings::setShowSuccessfulRemoveWindow(bool value)
{
    showSuccessfulRemoveWindowValue().saveBoolValue(value);
    // No other setter here posts this change; a view showing the other settings has to read them
    // again by itself.
    AppNotification::CreateSettingsDidChangeNotification();
}

bool NSUserDefaultsSettings::logRemovedFiles()
{
    return logRemovedFilesValue().getBoolValue();
}

void NSUserDefaultsSettings::setLogRemovedFiles(bool value)
{
    logRemovedFilesValue().saveBoolValue(value);
}

bool NSUserDefaultsSettings::sendAnonymousData()
{
    return sendAnonymousDataValue().getBoolValue();
}

void NSUserDefaultsSettings::setSendAnonymousData(bool value)
{
    sendAnonymousDataValue().saveBoolValue(value);
    // Set even if the value equals the default, which tells a deliberate false from an untouched
    // one. Code that applies a value not chosen by the user has to clear the mark afterwards,
    // since this call sets it each time.
    setSendAnonymousDataChangedByUser(true);
}

bool NSUserDefaultsSettings::sendAnonymousDataChangedByUser()
{
    return sendAnonymousDataChangedByUserValue().getBoolValue();
}

void NSUserDefaultsSettings::setSendAnonymousDataChangedByUser(bool value)
{
    sendAnonymousDataChangedByUserValue().saveBoolValue(value);
}

bool NSUserDefaultsSettings::shownCoreExtensions()
{
    return shownCoreExtensionsValue().getBoolValue();
}

void NSUserDefaultsSettings::setShownCoreExtensions(bool value)
{
    // Stores the flag only; it neither posts a notification nor affects
    // dontShowCoreExtensionsAlertDialog.
    shownCoreExtensionsValue().saveBoolValue(value);
}

bool NSUserDefaultsSettings::dontShowCoreExtensionsAlertDialog()
{
    return dontShowCoreExtensionsAlertDialogValue().getBoolValue();
}

void NSUserDefaultsSettings::setDontShowCoreExtensionsAlertDialog(bool value)
{
    dontShowCoreExtensionsAlertDialogValue().saveBoolValue(value);
}
