#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Unpacks a downloaded page bundle (a zip archive) into its version folder.
// The archive comes from the network, so every entry is checked before a
// byte of it is written: an entry whose standardised path is absolute,
// holds a ".." component or is empty, a link or any other special file, an
// encrypted entry or one of an unknown compression is refused, and so is an
// archive with too many entries or too many bytes unpacked. Files are
// created inside the folder only, never through a link, readable and not
// executable whatever the archive says. A refusal fails the whole unpacking.
class PageBundleArchive {
public:
    struct Limits {
        int maxEntries = 2000;
        qint64 maxTotalBytes = 64LL * 1024 * 1024;
    };

    // The entry's path inside the folder, "." and empty components dropped;
    // none when it is refused (absolute, "..", empty, not UTF-8).
    static std::optional<QString> standardisedEntryPath(const QByteArray& name);

    // Unpacks every entry of the archive file into the existing folder,
    // later entries of a name replacing earlier ones. An entry named like
    // `excludedName` (the archive's own file in that folder) is refused.
    // False at the first refusal or failure, with the reason in `why`;
    // what was written by then stays for the caller to remove.
    static bool unpackArchive(const QString& archivePath, const QString& folder, const QString& excludedName,
        const Limits& limits, QString* why = nullptr);
    static bool unpackArchive(const QString& archivePath, const QString& folder, const QString& excludedName)
    {
        return unpackArchive(archivePath, folder, excludedName, Limits {});
    }
};
