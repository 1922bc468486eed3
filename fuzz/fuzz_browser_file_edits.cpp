// A browser's file as the clean-up edits it after an extension's removal,
// then read again: Chrome's "Preferences" and "Secure Preferences",
// Firefox's "addons.json" and Safari's "Extensions.plist", chosen by the
// first byte, the rest being the file. Whatever the bytes, a file the edit
// cannot parse stays byte for byte as it was; one it changes is written as
// the edit made it (with its mode), reads again as the browser's file, and
// a second edit of Chrome's files changes nothing more.
// libFuzzer: -dict=fuzz/json.dict

#include "FuzzSupport.h"

#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/FirefoxPluginsCleaner.h"
#include "Model/Extensions/SafariExtensionsList.h"
#include "Model/Extensions/V8Preferences.h"
#include "Model/Extensions/V8SecurePreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>

namespace {

const QString kChromeId = QStringLiteral("aapocclcgogkmnckokdopfmhonfmgoek");
const QString kFirefoxId = QStringLiteral("tab-stash@example.org");
const QString kSafariId = QStringLiteral("com.example.safari-ABCDE12345");

struct Kind {
    const char* file;
    BrowserPluginExtItemType browser;
    BrowserFiles::Edit edit;
    // A second edit finds nothing more to take out.
    bool idempotent;
};

const Kind kKinds[] = {
    { "Preferences", BrowserPluginExtItemTypeChrome,
        [](const QByteArray& bytes, bool& changed) {
            return V8Preferences::removingExtensionWithId(bytes, kChromeId, changed);
        },
        true },
    { "Secure Preferences", BrowserPluginExtItemTypeChrome,
        [](const QByteArray& bytes, bool& changed) {
            return V8SecurePreferences::removingExtensionWithId(bytes, kChromeId, changed);
        },
        true },
    { "addons.json", BrowserPluginExtItemTypeFirefox,
        [](const QByteArray& bytes, bool& changed) {
            return FirefoxPluginsCleaner::removingAddonWithId(bytes, kFirefoxId, changed);
        },
        false },
    { "Extensions.plist", BrowserPluginExtItemTypeSafari,
        [](const QByteArray& bytes, bool& changed) {
            return SafariExtensionsList::removingBundleIdentifier(bytes, kSafariId, &changed);
        },
        false },
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    if (size == 0)
        return 0;
    const Kind& kind = kKinds[data[0] % std::size(kKinds)];
    const QByteArray bytes = FuzzSupport::bytes(data + 1, size - 1);
    const QString path = QDir::tempPath() + QStringLiteral("/fuzz/profile/") + QString::fromLatin1(kind.file);
    FuzzSupport::replaceFile(path, bytes);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    bool changed = false;
    const std::optional<QByteArray> edited = kind.edit(bytes, changed);
    const std::optional<Platform::Error> failure = BrowserFiles::editFile(path, kind.browser, kind.edit);
    if (!edited || !changed) {
        FUZZ_CHECK(edited.has_value() != failure.has_value());
        FUZZ_CHECK(contents(path) == bytes);
        return 0;
    }
    FUZZ_CHECK(!failure);
    const QByteArray after = contents(path);
    FUZZ_CHECK(after == *edited);
    FUZZ_CHECK(QFileInfo(path).permissions()
        == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser));
    bool again = false;
    FUZZ_CHECK(kind.edit(after, again).has_value());
    FUZZ_CHECK(!kind.idempotent || !again);
    return 0;
}
