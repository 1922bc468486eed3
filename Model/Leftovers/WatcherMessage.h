#pragma once

#include <QString>

#include <memory>
#include <vector>

class PathForRemove;

// The message file the helper hands to the main application when the user
// asks for an application in the Trash to be removed completely: the header
// line "---=== Mondrake Watcher Message v2 ===---", a line feed, then the
// JSON object {"items": [...]} of the paths to remove.
//
// The file is read only where the helper writes it: a regular file (never
// a link) named "*.trforzv" directly inside the helper's folder of the
// user's private temporary folder, owned by the user. Anything else handed
// to the reader is left alone: it is neither read nor deleted.
class WatcherMessage {
public:
    using Paths = std::vector<std::shared_ptr<PathForRemove>>;

    // The header line, without its line feed.
    static QString getProtocolName2();
    // The suffix of a message's file name.
    static QString fileNameSuffix();
    // The user's temporary folder joined with the helper's bundle identifier.
    static QString messagesFolder();
    // Whether the path names a file the helper may have written: a regular
    // file, not a link, owned by the user, named "*.trforzv", directly inside
    // messagesFolder(). The content is not looked at.
    static bool isMessageFileLocation(const QString& path);
    // The largest message read; a bigger file is no message.
    static constexpr qint64 kMaximumFileSize = 16 * 1024 * 1024;

    void setPathsForRemove(Paths paths) { m_arrObjs = std::move(paths); }
    const Paths& getPathsForRemove() const { return m_arrObjs; }

    // Reads a message and keeps its valid items; with at least one, deletes
    // the file and answers true. A file that is no message (see above, or
    // without the header, valid JSON or a single valid item) answers false
    // and stays untouched.
    bool loadFromPath(const QString& path);

    // Writes the message into messagesFolder() under a free name; answers
    // the file's path, or a null text when it could not be written.
    QString saveForTransmit() const;

    // A name "random_<counter>-<seconds since 2001>" plus the suffix that
    // nothing (not even a link) uses in the folder yet.
    static QString createUniqueFileNameInFolder(const QString& folder, const QString& suffix);
    static QString getRandomString();

private:
    Paths m_arrObjs;
};
