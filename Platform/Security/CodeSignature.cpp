/*
 * Answers whether a bundle claims the app sandbox by reading its entitlements property list; a
 * missing file or one that is no dictionary counts as not sandboxed.
 */
#include "Platform/Security/CodeSignature.h"

#include "Platform/Foundation/PropertyList.h"

#include <QFileInfo>

namespace Platform {

QString CodeSignature::entitlementsPathForBundle(const QString& bundlePath)
{
    if (bundlePath.isEmpty())
        return {};
    return bundlePath + QStringLiteral("/Contents/_CodeSignature/Entitlements.plist");
}

bool CodeSignature::isSandboxed(const QString& bundlePath)
{
    const QString path = entitlementsPathForBundle(bundlePath);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const std::optional<QVariant> entitlements = PropertyList::readFile(path);
    if (!entitlements || entitlements->typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant granted = entitlements->toMap().value(QStringLiteral("com.apple.security.app-sandbox"));
    // The type is tested first because toBool() would also accept a number 1 or the text "true".
    return granted.typeId() == QMetaType::Bool && granted.toBool();
}

} // namespace Platform
