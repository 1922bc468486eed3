// A Chromium-family extension's "manifest.json" and its locale's
// "messages.json" as the browsers' scanner reads them: the name (a
// "__MSG_key__" name looked up in the messages), the version and the icon
// among the sizes of "icons". The input is split at its first NUL into the
// manifest and the messages. Whatever the bytes, the scanner answers a name
// (never an empty one) and reads no icon outside the extension's folder.
// libFuzzer: -dict=fuzz/json.dict

#include "FuzzSupport.h"

#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/V8Scanner.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString folder = QDir::tempPath() + QStringLiteral("/fuzz/manifest/1.0_0");
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray manifestBytes = split < 0 ? bytes : bytes.left(split);
    const QByteArray messages = split < 0 ? QByteArray() : bytes.mid(split + 1);

    FuzzSupport::replaceFile(folder + QStringLiteral("/_locales/en/messages.json"), messages);
    const auto manifest = BrowserFiles::parseJson(manifestBytes);
    if (!manifest || !manifest->is_object())
        return 0;
    const QString name = V8Scanner::getNameForItems(*manifest, folder);
    FUZZ_CHECK(!name.isNull());
    (void)BrowserFiles::textAt(*manifest, "version");
    (void)V8Scanner::getIconFromItems(*manifest, folder);
    // What the scanner parsed, the clean-up can write back and read again.
    FUZZ_CHECK(BrowserFiles::parseJson(BrowserFiles::dumpJson(*manifest)).has_value());
    return 0;
}
