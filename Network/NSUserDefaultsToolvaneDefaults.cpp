/*
 * Decides when a dialog may open by itself, from three stored values: a permission mark, the
 * earliest next date and the version shown last. The first notification sets the mark, without
 * which the automatic check fails; after a showing, the date and version are stored together and
 * hold back the next one.
 */
#include "Network/NSUserDefaultsToolvaneDefaults.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QDateTime>

namespace {

Platform::UserDefaults& defaults()
{
    return Platform::UserDefaults::standardUserDefaults();
}

} // namespace

bool NSUserDefaultsToolvaneDefaults::isCanShowToolvaneDialogAutomatically()
{
    // The presence of the key counts, not its value.
    return defaults().hasObjectForKey(kIsCanShowDialogKey);
}

void NSUserDefaultsToolvaneDefaults::notifyAboutToolvaneTryToShowAutomatically()
{
    if (isCanShowToolvaneDialogAutomatically())
        return;
    defaults().setObject(kIsCanShowDialogKey, true);
    defaults().synchronize();
}

bool NSUserDefaultsToolvaneDefaults::isTimeToShowToolvaneDialogIsNow()
{
    const QVariant date = defaults().objectForKey(kNextShowDateKey);
    // Without a usable date nothing has to be waited for, so the time has come.
    if (date.typeId() != QMetaType::QDateTime || !date.toDateTime().isValid())
        return true;
    return date.toDateTime() <= QDateTime::currentDateTimeUtc();
}

bool NSUserDefaultsToolvaneDefaults::isNeedShowToolvaneWithVersion(int version)
{
    const QVariant shown = defaults().objectForKey(kShowedVersionKey);
    bool ok = false;
    const qint64 shownVersion = shown.toLongLong(&ok);
    // Text is refused by type because a string such as "5" would convert to a number with ok set.
    if (!shown.isValid() || !ok || shown.typeId() == QMetaType::QString)
        return true;
    // After version 3 was shown, 3 gives false and 4 gives true.
    return shownVersion < version;
}

bool NSUserDefaultsToolvaneDefaults::isNeedShowToolvaneDialogAutomaticallyWithVersion(int version)
{
    return isCanShowToolvaneDialogAutomatically() && isTimeToShowToolvaneDialogIsNow()
        && isNeedShowToolvaneWithVersion(version);
}

void NSUserDefaultsToolvaneDefaults::notifyToolvaneDialogDataThatShowedAutomaticallyVersion(int version)
{
    // The wait runs from now, not from the former date.
    defaults().setObject(kNextShowDateKey, QDateTime::currentDateTimeUtc().addSecs(kSecondsBetweenAutomaticShows));
    defaults().setObject(kShowedVersionKey, qlonglong(version));
    defaults().synchronize();
}
