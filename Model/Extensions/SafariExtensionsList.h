#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

// Safari's "Extensions/Extensions.plist": its "Installed Extensions" by
// archive file name, and the edit that takes an extension out of the list
// while every other key, entry and their order stay as Safari wrote them.
namespace SafariExtensionsList {

QString extensionsFolderPath();
QString extensionsPlistPath();
// Archive file name → its entry; none when the data is no property list
// whose "Installed Extensions" is a list. A later entry with the same
// archive name replaces the earlier one.
std::optional<QMap<QString, QVariantMap>> entriesByArchiveName(const QByteArray& data);
// The data without the first entry whose "Bundle Identifier" is the
// identifier, nor any entry equal to it, in the data's own format; none
// when the data cannot be parsed. `changed` tells whether an entry went.
std::optional<QByteArray> removingBundleIdentifier(const QByteArray& data, const QString& identifier, bool* changed);
// Takes the extension out of the user's list as it is then (written back
// only while it is still the version read): nothing when the list does not
// exist; an error when it cannot be read, parsed or written, or when Safari
// runs. Only checks when `write` is false.
std::optional<Platform::Error> removeBundleIdentifier(const QString& identifier, bool write);

} // namespace SafariExtensionsList
