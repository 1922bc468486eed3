#include "Model/Extensions/V8Cleaner.h"

#include <QDebug>
#include <QFile>

#include <sys/stat.h>

#include <cerrno>

namespace {

bool fileIsAbsent(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}

} // namespace

V8Cleaner& V8Cleaner::shared()
{
    static V8Cleaner cleaner;
    return cleaner;
}

template <class Document>
std::optional<Platform::Error> V8Cleaner::prepare(
    std::map<QString, Entry<Document>>& documents, const QString& path, BrowserPluginExtItemType browser)
{
    if (documents.contains(path))
        return std::nullopt;
    if (BrowserFiles::isBrowserRunning(browser))
        return BrowserFiles::browserRunningError(browser, path);
    Entry<Document> entry;
    entry.browser = browser;
    if (!fileIsAbsent(path)) {
        Platform::Error error;
        entry.document = Document::initWithPath(path, &error);
        // Not remembered: the next try reads the file again.
        if (!entry.document)
            return BrowserFiles::unreadableFileError(path, error);
    }
    documents.emplace(path, std::move(entry));
    return std::nullopt;
}

template <class Document>
std::optional<Platform::Error> V8Cleaner::clean(std::map<QString, Entry<Document>>& documents,
    const QString& identifier, const QString& path, BrowserPluginExtItemType browser)
{
    if (const auto failure = prepare(documents, path, browser))
        return failure;
    auto& entry = documents.at(path);
    if (!entry.document)
        return std::nullopt;
    entry.document->removeExtensionWithId(identifier);
    entry.edited = true;
    m_needToReset = true;
    return std::nullopt;
}

template <class Document> void V8Cleaner::write(const std::map<QString, Entry<Document>>& documents)
{
    for (const auto& [path, entry] : documents) {
        if (!entry.edited || !entry.document)
            continue;
        if (BrowserFiles::isBrowserRunning(entry.browser)) {
            qWarning().noquote() << BrowserFiles::browserRunningError(entry.browser, path).localizedDescription();
            continue;
        }
        Platform::Error error;
        if (!entry.document->applyChanges(&error))
            qWarning().noquote() << "The browser's file" << path
                                 << "was not rewritten:" << error.localizedDescription();
    }
}

std::optional<Platform::Error> V8Cleaner::preparePreferences(const QString& path, BrowserPluginExtItemType browser)
{
    const std::lock_guard guard(m_lock);
    return prepare(m_preferencesForPath, path, browser);
}

std::optional<Platform::Error> V8Cleaner::prepareSecurePreferences(
    const QString& path, BrowserPluginExtItemType browser)
{
    const std::lock_guard guard(m_lock);
    return prepare(m_securePreferencesForPath, path, browser);
}

std::optional<Platform::Error> V8Cleaner::cleanPreferencesForExtensionWithId(
    const QString& identifier, const QString& path, BrowserPluginExtItemType browser)
{
    const std::lock_guard guard(m_lock);
    return clean(m_preferencesForPath, identifier, path, browser);
}

std::optional<Platform::Error> V8Cleaner::cleanSecurePreferencesForExtensionWithId(
    const QString& identifier, const QString& path, BrowserPluginExtItemType browser)
{
    const std::lock_guard guard(m_lock);
    return clean(m_securePreferencesForPath, identifier, path, browser);
}

void V8Cleaner::resetIfNeeded()
{
    const std::lock_guard guard(m_lock);
    if (m_needToReset) {
        write(m_preferencesForPath);
        write(m_securePreferencesForPath);
    }
    // Documents read for a try that then removed nothing are forgotten too.
    m_needToReset = false;
    m_preferencesForPath.clear();
    m_securePreferencesForPath.clear();
}

void V8Cleaner::resetFields()
{
    const std::lock_guard guard(m_lock);
    m_needToReset = false;
    m_preferencesForPath.clear();
    m_securePreferencesForPath.clear();
}

bool V8Cleaner::needToReset() const
{
    const std::lock_guard guard(m_lock);
    return m_needToReset;
}
