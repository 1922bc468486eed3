// The Chromium-family profile files the browsers' scanner and clean-up
// read: Chrome's "Local State" (its profiles) and a profile's "Preferences"
// and "Secure Preferences", with an extension taken out of them. Whatever
// the bytes, every profile named is a plain folder name, and an edited
// document is written as JSON that reads back without the extension's
// settings, toolbar place or media engagement.
// libFuzzer: -dict=fuzz/json.dict

#include "FuzzSupport.h"

#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/ChromeExtensionsUtils.h"
#include "Model/Extensions/V8Preferences.h"
#include "Model/Extensions/V8SecurePreferences.h"

#include <QDir>

namespace {

const QString kIdentifier = QStringLiteral("aapocclcgogkmnckokdopfmhonfmgoek");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString folder = QDir::tempPath() + QStringLiteral("/fuzz/profile");
    const QByteArray bytes = FuzzSupport::bytes(data, size);

    for (const QString& profile : ChromeExtensionsUtils::profilesFromLocalState(bytes))
        FUZZ_CHECK(BrowserFiles::isPlainName(profile));

    const QString path = folder + QStringLiteral("/Preferences");
    FuzzSupport::replaceFile(path, bytes);
    if (auto preferences = V8Preferences::initWithPath(path)) {
        preferences->removeExtensionWithId(kIdentifier);
        const std::string id = kIdentifier.toStdString();
        if (const auto* settings = preferences->getSettings())
            FUZZ_CHECK(!settings->contains(id));
        if (const auto* toolbar = preferences->getToolbar())
            FUZZ_CHECK(std::find(toolbar->begin(), toolbar->end(), BrowserFiles::Json(id)) == toolbar->end());
        if (const auto* media = preferences->getMediaEngagement())
            FUZZ_CHECK(!media->contains("chrome-extension://" + id + "/,*"));
        bool changed = false;
        const auto edited = V8Preferences::removingExtensionWithId(bytes, kIdentifier, changed);
        FUZZ_CHECK(edited && V8Preferences(path, *BrowserFiles::parseJson(*edited)).JSON().is_object());
    }
    if (auto secure = V8SecurePreferences::initWithPath(path)) {
        secure->removeExtensionWithId(kIdentifier);
        if (const auto* settings = secure->getProtectionSettings())
            FUZZ_CHECK(!settings->contains(kIdentifier.toStdString()));
        FUZZ_CHECK(BrowserFiles::parseJson(BrowserFiles::dumpJson(secure->secureJSON())).has_value());
    }
    return 0;
}
