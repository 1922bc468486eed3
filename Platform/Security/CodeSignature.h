#pragma once

#include <QString>

namespace Platform {

// What the program asks of a bundle's code signature. The signature's
// entitlements are read from the property list
// "Contents/_CodeSignature/Entitlements.plist" of the bundle, where the
// fixtures and the sample Mac place them.
class CodeSignature {
public:
    // True when the bundle's entitlements grant "com.apple.security.app-sandbox"
    // as the boolean true. A bundle without readable entitlements, or a path
    // that is no bundle folder, is not sandboxed.
    static bool isSandboxed(const QString& bundlePath);

    static QString entitlementsPathForBundle(const QString& bundlePath);
};

} // namespace Platform
