// Firefox's "Profiles.ini" and a profile's "addons.json" as the browsers'
// scanner reads them. The input is split at its first NUL into the two.
// Whatever the bytes, the profile followed lies inside Firefox's folder,
// and every add-on reported has a name and a package inside its profile.
// libFuzzer: -dict=fuzz/json.dict

#include "FuzzSupport.h"

#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/FirefoxPluginScanner.h"
#include "Model/Extensions/FirefoxProfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray ini = split < 0 ? bytes : bytes.left(split);
    const QByteArray addons = split < 0 ? bytes : bytes.mid(split + 1);

    const QString relative = FirefoxProfiles::firstProfileRelativePath(ini);
    FUZZ_CHECK(relative.isNull() || BrowserFiles::isRelativePathInside(relative));

    const QString profile = QStringLiteral("/Users/fuzz/Library/Application Support/Firefox/Profiles/x.default");
    if (const auto json = BrowserFiles::parseJson(addons)) {
        FirefoxPluginScanner::parseAddons(*json, profile, [&profile](const FirefoxPluginScanner::Addon& addon) {
            FUZZ_CHECK(!addon.name.isNull());
            FUZZ_CHECK(BrowserFiles::isPlainName(addon.identifier));
            FUZZ_CHECK(addon.packagePath.startsWith(profile + QStringLiteral("/extensions/")));
            FUZZ_CHECK(!addon.packagePath.mid(profile.size() + 12).contains(QLatin1Char('/')));
        });
    }
    return 0;
}
