#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// Told when the updater stored a newer copy of the knowledge base.
class KnowledgeBaseUpdaterListener {
public:
    virtual ~KnowledgeBaseUpdaterListener() = default;
    // source: KnowledgeBaseUpdater::kSourceUser or kSourceAutomatic.
    virtual void onKnowledgeBaseUpdated(int source) = 0;
};

// Finds, fetches and stores newer copies of the knowledge base: at most once
// every 7 days on its own, or whenever the user asks.
//
// A check reads the descriptor "authv.xml" (root element of any name with
// the children "version", "url" and "signature"), compares its version with
// the installed one and, when it is newer, downloads the copy from the same
// host and stores it only when the signature verifies (see
// KnowledgeBaseSignature). Reads go through KnowledgeBaseDownload, which
// works asynchronously on the main thread; everything else of a check runs
// on the main thread too, and the completion is always called there, once.
//
// A check in progress keeps the updater alive until it has finished.
class KnowledgeBaseUpdater : public std::enable_shared_from_this<KnowledgeBaseUpdater> {
public:
    // Who asked for a check.
    static constexpr int kSourceUser = 0;
    static constexpr int kSourceAutomatic = 1;
    // How a check ended.
    static constexpr int kUpdateFailed = 0;
    static constexpr int kUpdateAlreadyCurrent = 1;
    static constexpr int kUpdateStored = 2;

    // The largest descriptor and knowledge base read.
    static constexpr qint64 kMaxDescriptorSize = 64 * 1024;
    static constexpr qint64 kMaxKnowledgeBaseSize = 32LL * 1024 * 1024;

    using Completion = std::function<void(int)>;

    // The version of the knowledge base packed into the application bundle.
    static constexpr int EmbededKnowledgeBaseVersion() { return 66; }

    // The installed version and where it comes from, e.g. "66 [embedded]" or
    // "70 [downloaded]"; the knowledge base reports it.
    static QString versionDescription();

    // Makes an updater telling the listener (held weakly) and starts the
    // automatic check at once.
    static std::shared_ptr<KnowledgeBaseUpdater> initWithListener(
        const std::weak_ptr<KnowledgeBaseUpdaterListener>& listener);

    // Starts an automatic check when one is due; a check that ends with 1
    // or 2 records its time, a failed one is tried again at the next start.
    void checkForUpdates();
    // A check the user asked for: runs whether or not one is due and does
    // not record its time.
    void forceUpdateByUserWithCompletion(Completion completion);

    // The steps of one check, in order. Each step ends the check with a
    // completion value or hands on to the next.
    void forceUpdateWithCompletion(Completion completion, int source);
    void parseKnowledgeBaseInfoData(
        const std::optional<QByteArray>& data, const QUrl& descriptorUrl, Completion completion, int source);
    void downloadNewKnowledDataBaseFromUrl(
        const QUrl& url, int version, const QString& signature, Completion completion, int source);
    void updateKnowledgeBase(const std::optional<QByteArray>& data, int version, const QString& signature,
        Completion completion, int source);

    // What a descriptor offers; the signature is empty when it carries none.
    struct Descriptor {
        int version = 0;
        QUrl url;
        QString signature;
    };
    // None when the data is no XML or names no version or URL.
    static std::optional<Descriptor> readDescriptor(const QByteArray& data);

    // The descriptor's version text read as a decimal integer: leading
    // white space skipped, an optional sign, the digits up to the first
    // other character; 0 without digits, clamped to the int range.
    static int integerValueOfText(const QString& text);

private:
    explicit KnowledgeBaseUpdater(std::weak_ptr<KnowledgeBaseUpdaterListener> listener);

    static void complete(const Completion& completion, int value);
    // Whether the copy may be fetched from url, given where the descriptor
    // came from: same scheme, host and port.
    static bool isSameOrigin(const QUrl& url, const QUrl& descriptorUrl);

    std::weak_ptr<KnowledgeBaseUpdaterListener> m_listener;
};
