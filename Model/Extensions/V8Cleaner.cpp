/*
 * Guards and performs the edits of browser preference files. The prepare methods share one check,
 * which remembers the version of each file it parsed; the clean methods pass an edit function to
 * BrowserFiles::editFile and note that something was edited. Both records sit behind m_lock until
 * a reset empties them.
 */
#include "Model/Extensions/V8Cleaner.h"

#include "Model/Extensions/V8JsonPath.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>

namespace {

// lstat does not follow links, so a dangling link counts as present. Other failures, such as a
// denied folder, also count as present, so that prepare goes on and reports the read error.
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

std::optional<Platform::Error> V8Cleaner::prepare(const QString& path, BrowserPluginExtItemType browser)
{
    // Asked on every call, ahead of the remembered version, because the browser may have been
    // started since the last check.
    if (BrowserFiles::isBrowserRunning(browser))
        return BrowserFiles::browserRunningError(browser, path);
    if (fileIsAbsent(path))
        return std::nullopt;
    // Taken before the parse and compared again after it, so a file replaced in between is not
    // remembered as checked.
    const auto before = Platform::FileVersion::ofEntry(path, S_IFREG);
    {
        // The lock covers only the lookup; reading and parsing below run without it.
        const std::lock_guard guard(m_lock);
        const auto checked = m_checked.find(path);
        // Without a version there is nothing to compare, and the file is parsed each time.
        if (before && checked != m_checked.end() && checked->second == *before)
            return std::nullopt;
    }
    // Parsed for the check only: the edit reads the file as it is then.
    Platform::Error error;
    if (!V8JsonPath::readObject(path, &error))
        return BrowserFiles::unreadableFileError(path, error);
    const std::lock_guard guard(m_lock);
    // If the version changed during the parse, the check still succeeds but is not recorded, and
    // the next call parses the file again.
    if (before && Platform::FileVersion::ofEntry(path, S_IFREG) == before)
        m_checked.insert_or_assign(path, *before);
    return std::nullopt;
}

std::optional<Platform::Error> V8Cleaner::clean(
    const QString& path, BrowserPluginExtItemType browser, const BrowserFiles::Edit& edit)
{
    // A failed edit leaves m_needToReset as it was.
    if (const auto failure = BrowserFiles::editFile(path, browser, edit))
        return failure;
    const std::lock_guard guard(m_lock);
    m_needToReset = true;
    return std::nullopt;
}

std::optional<Platform::Error> V8Cleaner::preparePreferences(const QString& path, BrowserPluginExtItemType browser)
{
    return prepare(path, browser);
}

std::optional<Platform::Error> V8Cleaner::prepareSecurePreferences(
    const QString& path, BrowserPluginExtItemType browser)
{
    return prepare(path, browser);
}

std::optional<Platform::Error> V8Cleaner::cleanPreferencesForExtensionWithId(
    const QString& identifier, const QString& path, BrowserPluginExtItemType browser)
{
    return clean(path, browser, [&identifier](const QByteArray& bytes, bool& changed) {
        return V8Preferences::removingExtensionWithId(bytes, identifier, changed);
    });
}

std::optional<Platform::Error> V8Cleaner::cleanSecurePreferencesForExtensionWithId(
    const QString& identifier, const QString& path, BrowserPluginExtItemType browser)
{
    return clean(path, browser, [&identifier](const QByteArray& bytes, bool& changed) {
        return V8SecurePreferences::removingExtensionWithId(bytes, identifier, changed);
    });
}

void V8Cleaner::resetIfNeeded()
{
    // Files checked for a try that then removed nothing are forgotten too.
    resetFields();
}

// Takes m_lock itself, and that mutex is not recursive, so it must not be called with the lock
// held.
void V8Cleaner::resetFields()
{
    const std::lock_guard guard(m_lock);
    m_needToReset = false;
    m_checked.clear();
}

bool V8Cleaner::needToReset() const
{
    const std::lock_guard guard(m_lock);
    return m_needToReset;
}
