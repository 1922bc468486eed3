#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <memory>

// A message file from the main program to the running helper: a keyed
// archive of a dictionary, written into the helper's message folder (the
// user's temporary folder joined with the helper's bundle identifier) and
// opened with the helper. "exclude-paths" tells the helper that the paths
// are about to arrive in the Trash through the program itself;
// "clear-exclude-paths" that the removal run is over.
class FileMessage {
public:
    static constexpr int64_t kTypeForHelper = 1;
    static constexpr int64_t kTypeRead = 0;

    static inline const QString kCommandKey = QStringLiteral("command");
    static inline const QString kPathsKey = QStringLiteral("paths");
    static inline const QString kExcludePathsCommand = QStringLiteral("exclude-paths");
    static inline const QString kClearExcludePathsCommand = QStringLiteral("clear-exclude-paths");

    static std::shared_ptr<FileMessage> initWithType(int64_t type);

    // Entries that are not texts are left out.
    static std::shared_ptr<FileMessage> CreateMessageForHelperToExcludeRemovedPaths(const QVariantList& paths);
    static std::shared_ptr<FileMessage> CreateMessageForHelperToExcludeRemovedPaths(const QStringList& paths);
    static std::shared_ptr<FileMessage> CreateMessageForHelperToCancelExcludeRemovedPaths();

    // Reads the message and deletes its file. Only a file of the helper's
    // own kind is touched: a regular file (not a link) of the user's, with
    // the extension "msgforzvhelp", directly inside the message folder;
    // anything else gives none and stays. A file that is not a keyed
    // archive gives none (and is deleted).
    static std::shared_ptr<FileMessage> loadFromFile(const QString& path);

    // True for an "exclude-paths" message whose "paths" is an array; the
    // texts among them are placed, in order. Otherwise nothing is placed.
    static bool ReadExcludePaths(QStringList* paths, const std::shared_ptr<FileMessage>& message);
    static bool ReadCancelExcludeRemovedPathsFromMessage(const std::shared_ptr<FileMessage>& message);

    // Writes the message and has the running helper open it. Nothing is
    // written unless the message is one for the helper, has content, and
    // the helper runs from inside this program's own bundle.
    void transmit() const;

    int64_t type() const { return m_type; }
    const QVariant& data() const { return m_data; }
    void setData(QVariant data) { m_data = std::move(data); }

    // The helper's bundle identifier and "msgforzvhelp" for a message for
    // the helper; null for any other type.
    QString receiverAppBundleId() const;
    QString messageExtension() const;
    // The executable of the running helper; null when none runs (or none
    // that is this program's own).
    QString getAppPathForMessage() const;
    // The path written; null on failure.
    QString saveToFile() const;

    // "<temporary folder>/com.oruvex.Brisko-Pro-Helper".
    static QString messageFolder();
    // A name under which nothing (not even a broken link) exists yet.
    static QString createUniqueFileNameInFolder(const QString& folder, const QString& extension);
    // "random_<counter>-<seconds since 2001>"; the counter is the process's,
    // 1 for the first name drawn.
    static QString getRandomString();

    explicit FileMessage(int64_t type);

private:
    struct Receiver;
    static Receiver findReceiver();

    int64_t m_type;
    QVariant m_data;
};
