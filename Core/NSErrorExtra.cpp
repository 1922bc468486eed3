#include "Core/NSErrorExtra.h"

#include "Views/Texts/RemoveProcessAlertsLocalizable.h"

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
    return error.domain() == oruvexErrorDomain() && error.code() == sudoersFileHasWrongPermissionsErrorCode();
}
