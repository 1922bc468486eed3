/*
 * Builds the program's own errors and recognises them again. Each error pairs the shared domain
 * with a code of its own, and the matching test compares both, so callers can tell the cases apart
 * without reading the description, which is text for the user.
 */
#include "Core/NSErrorExtra.h"

#include "Views/Texts/RemoveProcessAlertsLocalizable.h"

#include <QFileInfo>

namespace {

// Must differ from 15001, the sudoers code, because both errors share one domain.
constexpr qint64 kLockedFileHasOtherNamesErrorCode = 15002;

} // namespace

QString NSErrorExtra::oruvexErrorDomain()
{
    return QStringLiteral("com.oruvex.error");
}

qint64 NSErrorExtra::sudoersFileHasWrongPermissionsErrorCode()
{
    return 15001;
}

Platform::Error NSErrorExtra::sudoersFileHasWrongPermissions()
{
    return Platform::Error(oruvexErrorDomain(), sudoersFileHasWrongPermissionsErrorCode(),
        { { Platform::Error::LocalizedDescriptionKey,
            RemoveProcessAlertsLocalizableSudoersPermissionsAlert::message() } });
}

bool NSErrorExtra::isSudoersFileHasWrongPermissionsError(const Platform::Error& error)
{
    // A code means something only within its domain, so a 15001 from another domain does not
    // match.
    return error.domain() == oruvexErrorDomain() && error.code() == sudoersFileHasWrongPermissionsErrorCode();
}

Platform::Error NSErrorExtra::lockedFileHasOtherNames(const QString& path)
{
    // The message shows the bare file name; the full path travels under FilePathKey.
    return Platform::Error(oruvexErrorDomain(), kLockedFileHasOtherNamesErrorCode,
        { { Platform::Error::LocalizedDescriptionKey,
              QStringLiteral("“%1” is locked and has other names (hard links). Unlocking it to remove it would "
                             "unlock the file under those names too. Unlock it yourself and try again.")
                  .arg(QFileInfo(path).fileName()) },
            { Platform::Error::FilePathKey, path } });
}

bool NSErrorExtra::isLockedFileHasOtherNamesError(const Platform::Error& error)
{
    return error.domain() == oruvexErrorDomain() && error.code() == kLockedFileHasOtherNamesErrorCode;
}
