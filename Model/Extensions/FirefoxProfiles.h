#pragma once

#include <QByteArray>
#include <QString>

// Firefox's folder and the first profile its "Profiles.ini" names.
namespace FirefoxProfiles {

// "~/Library/Application Support/Firefox".
QString firefoxRootPath();
// The first "Path=" line's folder inside the root; null without one, or
// when it is no relative path of plain names.
QString firstProfilePath(const QString& rootPath);
// The same, from the text of a "Profiles.ini".
QString firstProfileRelativePath(const QByteArray& profilesIni);

} // namespace FirefoxProfiles
