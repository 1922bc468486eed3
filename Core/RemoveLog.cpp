/*
 * Builds and reshapes the root object of a removal log, which holds the application, the date and
 * the changes. The constructor fixes the date and passes modify a closure that fills the root;
 * fillRootObject does the same directly on a given root. The remaining functions are static and
 * work on any root handed to them, either testing it for changes or making a renumbered copy.
 */
#include "Core/RemoveLog.h"

#include "Core/JObject.h"
#include "Core/JTextValue.h"
#include "Core/NSBundleInfo.h"
#include "Platform/Foundation/Bundle.h"

namespace {

const QString kApplication = QStringLiteral("application");
const QString kDate = QStringLiteral("date");
const QString kChanges = QStringLiteral("changes");

} // namespace

RemoveLog::RemoveLog(std::shared_ptr<WritableLogDelegate> delegate)
    : WritableLog(std::move(delegate))
    , m_creationDate(QDateTime::currentDateTime())
{
    // The values are taken now: the closure may run after this object is
    // gone, before any shared owner exists.
    modify([application = appName(), date = creationDateAsString()](
               const std::shared_ptr<JObject>& root) { fillRootObjectWith(*root, application, date); });
}

void RemoveLog::fillRootObject(const std::shared_ptr<JObject>& root) const
{
    if (root)
        fillRootObjectWith(*root, appName(), creationDateAsString());
}

// Static, so that the constructor's closure can call it without the log object.
void RemoveLog::fillRootObjectWith(JObject& root, const QString& application, const QString& date)
{
    setSortOrdersOfRootObject(root);
    root.setValue(JTextValue::withText(application), kApplication);
    root.setValue(JTextValue::withText(date), kDate);
    // Starts empty, so isHasChangesRootObject answers false until a group is added.
    root.setValue(std::make_shared<JObject>(), kChanges);
}

QString RemoveLog::appName()
{
    const auto bundle = Platform::Bundle::mainBundle();
    return bundle ? NSBundleInfo::appNameWithReleaseAndBuildNumber(*bundle) : QString();
}

QString RemoveLog::creationDateAsString() const
{
    return stringWithDate(m_creationDate);
}

void RemoveLog::setSortOrdersOfRootObject(JObject& object)
{
    object.setSortOrder(1, kApplication);
    object.setSortOrder(2, kDate);
    object.setSortOrder(3, kChanges);
}

bool RemoveLog::isHasChangesRootObject(const std::shared_ptr<JObject>& root)
{
    if (!root)
        return false;
    const auto changes = root->valueForKey(kChanges);
    // A missing entry and one that is not an object both end as null here and count as no changes.
    const auto object = changes ? changes->asObject() : nullptr;
    return object && object->count() > 0;
}

// A null root gives an object with sort orders but no values; a root without a usable "changes"
// object gets an empty one.
std::shared_ptr<JObject> RemoveLog::convertChangesKeysToOrderedIndexesInObject(const std::shared_ptr<JObject>& root)
{
    auto converted = std::make_shared<JObject>();
    setSortOrdersOfRootObject(*converted);
    if (!root)
        return converted;
    converted->setValue(root->valueForKey(kApplication), kApplication);
    converted->setValue(root->valueForKey(kDate), kDate);
    auto changes = std::make_shared<JObject>();
    const auto oldValue = root->valueForKey(kChanges);
    if (const auto old = oldValue ? oldValue->asObject() : nullptr) {
        uint64_t index = 0;
        for (const auto& group : old->allValues()) {
            const QString key = QString::number(index + 1);
            changes->setValue(group, key);
            // Keys count from 1 but sort orders from 0: the first group gets key "1" and order 0,
            // the tenth "10" and order 9. The numeric order matters because as text "10" sorts
            // before "2".
            changes->setSortOrder(index, key);
            ++index;
        }
    }
    converted->setValue(changes, kChanges);
    return converted;
}
