/*
 * Turns one directory listing into two lookup tables, exact names with their kinds and case-folded
 * names, and answers later questions from memory. A question that the tables cannot settle gets
 * Unknown, never a false absence.
 */
#include "Model/Extensions/BrowserFolderListing.h"

#include <cerrno>

BrowserFolderListing BrowserFolderListing::of(const QString& folder)
{
    BrowserFolderListing listing;
    Platform::Error error;
    const auto entries = Platform::FileManager::defaultManager().listedEntriesOfDirectoryAtPath(folder, &error);
    if (error.isNull()) {
        // Filled even for an empty folder: a present but empty table lets kindOf answer that a
        // name is absent, while an unset one makes it answer Unknown.
        listing.m_entries.emplace();
        for (const auto& listed : entries) {
            listing.m_entries->kinds.insert(listed.name, listed.kind);
            listing.m_entries->foldedNames.insert(listed.name.toCaseFolded());
        }
    } else if (error.domain() == Platform::Error::PosixDomain && (error.code() == ENOENT || error.code() == ENOTDIR)) {
        // Nothing lies inside a folder that is not there.
        listing.m_entries.emplace();
    }
    // Otherwise the folder may still open what lies in it by its path.
    return listing;
}

std::optional<BrowserFolderListing::Kind> BrowserFolderListing::kindOf(const QString& name) const
{
    if (!m_entries)
        return Kind::Unknown;
    if (const auto kind = m_entries->kinds.constFind(name); kind != m_entries->kinds.cend())
        return *kind;
    for (const QChar character : name) {
        if (character.unicode() > 127)
            return Kind::Unknown;
    }
    // With "Default" listed, "default" folds to the same text and gives Unknown, while "Other"
    // gives none.
    if (m_entries->foldedNames.contains(name.toCaseFolded()))
        return Kind::Unknown;
    return std::nullopt;
}
