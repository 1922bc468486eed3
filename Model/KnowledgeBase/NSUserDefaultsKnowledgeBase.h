#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the knowledge base's copies lie, which one is read, the version of
// the installed copy and the time of the last completed update check, on
// the standard user defaults.
class NSUserDefaultsKnowledgeBase {
public:
    static inline const QString kAuthPathKey = QStringLiteral("KEY_AuthPath");
    static inline const QString kAuthVersionKey = QStringLiteral("KEY_AuthVersion");
    static inline const QString kAuthLastUpdateKey = QStringLiteral("KEY_AuthLastUpdate");
    // Seconds between automatic checks: 7 days.
    static constexpr double kUpdatePeriod = 604800;
    static inline const QString kKnowledgeBaseFileName = QStringLiteral("auth.cer");

    // Whether an automatic check is due: no valid time of the last check is
    // stored, or it is kUpdatePeriod or more ago.
    static bool isNeedUpdateKnowledgeBase();
    // Records now as the time of the last completed check.
    static void notifyThatUpdateChecked();

    // The path of the downloaded copy in the application's own Application
    // Support folder, which is created on the way; null when that folder
    // cannot be determined or made.
    static QString buildKnowledgeBasePath();

    // The signature of a downloaded copy lies beside it, in this file.
    static inline const QString kSignatureFileSuffix = QStringLiteral(".sig");

    // Stores a downloaded copy, still in its protected form, with its
    // signature (base64, as the update descriptor carries it). The signature
    // must verify and the copy must decode to a knowledge-base document;
    // then the copy and, beside it, the signature are written atomically;
    // the version and path are recorded only after both writes succeeded,
    // and the copy stored before is deleted (with its signature) only when
    // it lies inside the application's own folder. Answers whether it was
    // stored.
    static bool updateKnowledgeBase(
        const std::optional<QByteArray>& data, std::optional<int> version, const QString& signature);

    // The protected bytes of the downloaded copy at `path`, when the
    // signature stored beside it verifies exactly these bytes. None for a
    // copy that is unreadable, larger than a download may be, unsigned or
    // altered since: any program of the user's can write the folder, and
    // the copy carries scripts that may run with administrator rights.
    static std::optional<QByteArray> readVerifiedDownloadedCopy(const QString& path);

    // Forgets the recorded downloaded copy (its path and version), so that
    // the embedded copy counts as installed and the next check downloads
    // again; the files stay until the next store replaces them.
    static void forgetDownloadedCopy();
    // Whether a downloaded copy's path or version is recorded.
    static bool hasRecordedDownloadedCopy();

    static QString signaturePathForCopy(const QString& copyPath);

    // The version of the copy that counts as installed: the stored version,
    // else the embedded one.
    static int getKnowledgeBaseVersion();
    // The copy to read: the downloaded one when preferred and something is
    // at its path (a link counts, unfollowed), else the embedded resource;
    // null when neither is there.
    static QString getKnowledgeBasePathDownloaded(bool preferDownloaded);

    // The current time in seconds since 1 January 2001 UTC.
    static double currentReferenceTime();

private:
    static bool isKnowledgeBaseDocument(const QByteArray& protectedData);
    static bool writeAtomically(const QString& path, const QByteArray& bytes);
    static std::optional<QByteArray> readAtMost(const QString& path, qint64 limit);
    static bool liesInsideOwnFolder(const QString& path);
};
