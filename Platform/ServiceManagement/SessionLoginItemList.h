#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace Platform {

// One entry of the user's session login items: what the user asked to open
// at login. A null name or an empty URL means the entry has none.
struct SessionLoginItemEntry {
    QUrl url;
    QString displayName;
};

// The user's session login items, kept where the Mac's session list keeps
// them in property-list form: the preferences domain "com.apple.loginitems",
// "SessionItems" → "CustomListItems", an array of dictionaries with "Name"
// (text) and "URL" (a file URL as text). Other keys of the domain and of each
// entry are kept when an entry is removed.
class SessionLoginItemList {
public:
    static QString domainName();

    // The entries in list order; empty when the list is missing or
    // unreadable.
    static QList<SessionLoginItemEntry> items();
    // The same, but none when the list's file is there and cannot be read
    // (or is no property list of a dictionary): such a list may still hold
    // any entry.
    static std::optional<QList<SessionLoginItemEntry>> storedItems();

    // Removes the entry at the index of items(); answers 0, or an errno value
    // when the index is out of range (ERANGE) or the list cannot be
    // written (EIO).
    static int removeItemAtIndex(int index);

    // Appends an entry (the sample Macs and the tests set up their lists
    // with it); answers as removeItemAtIndex().
    static int appendItem(const SessionLoginItemEntry& entry);

private:
    static std::optional<QList<SessionLoginItemEntry>> readItems();
};

} // namespace Platform
