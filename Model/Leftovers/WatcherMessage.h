#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class PathForRemove;

// The message file the helper hands to the main application when the user
// asks for an application in the Trash to be removed completely: the header
// line "---=== Mondrake Watcher Message v2 ===---", a line feed, then the
// JSON object {"items": [...]} of the paths to remove (PathForRemove).
//
// Both programs carry the class: the helper writes (saveForTransmit), the
// main application reads (loadFromPath). The folder is messagesFolder(), a
// private folder (Platform::PrivateFolder: the user's, 0700, no link) that
// the writer makes and the reader insists on. Any program of the user's may
// still put a file there, so the reader trusts nothing it reads:
// - the file must be a regular file (never a link), the user's, not writable
//   by others, at most kMaximumFileSize, named "*.trforzv", directly inside
//   that folder; anything else handed to the reader is neither read nor
//   deleted;
// - the header must be exact and the rest a JSON object;
// - every item must pass PathForRemove's rules and then
//   WatcherMessageItemPolicy (where the helper could have found it);
// - only a message with an item left is taken, and only by the reader that
//   deletes its file, so that it is reviewed once; a message whose every
//   item would be accepted but is gone (the user removed it since) is
//   taken with those items, which its review shows as removed already.
class WatcherMessage {
public:
    using Paths = std::vector<std::shared_ptr<PathForRemove>>;

    // The header line, without its line feed.
    static QString getProtocolName2();
    // The suffix of a message's file name.
    static QString fileNameSuffix();
    // The user's temporary folder joined with the helper's bundle identifier.
    static QString messagesFolder();
    // A name a message may have: "*.trforzv", a plain file name.
    static bool isMessageFileName(const QString& name);
    // The largest message read; a bigger file is no message.
    static constexpr qint64 kMaximumFileSize = 16 * 1024 * 1024;

    void setPathsForRemove(Paths paths) { m_arrObjs = std::move(paths); }
    const Paths& getPathsForRemove() const { return m_arrObjs; }

    // Reads a message and keeps its accepted items (or, when there are
    // none, the ones that are only gone); with at least one, deletes the
    // file and answers true. A file that is no message (see above) answers
    // false and stays untouched, and so does a message whose file another
    // reader took first.
    bool loadFromPath(const QString& path);
    // The accepted items of a message's bytes (header, JSON, items); empty
    // when there are none or the bytes are no message. With `gone`, the
    // items that nothing is at any more but that would be accepted
    // otherwise are added there.
    static Paths readItems(const QByteArray& bytes, Paths* gone = nullptr);

    // Writes the message into messagesFolder() under a free name, in one step
    // (a new file renamed into place, never replacing one); answers the
    // file's path, or a null text when it could not be written (also when
    // the folder is not private and cannot be made so).
    QString saveForTransmit() const;

    // A name "random_<counter>-<seconds since 2001>" plus the suffix that
    // nothing (not even a link) uses in the folder yet.
    static QString createUniqueFileNameInFolder(const QString& folder, const QString& suffix);
    static QString getRandomString();

private:
    Paths m_arrObjs;
};
