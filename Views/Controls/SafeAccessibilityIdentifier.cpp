/*
 * Keeps the identifier as the object's name and, for widgets, mirrors it into the accessible name.
 * A property on the widget records the mirroring, which lets a later call replace or clear that
 * name. Reading goes by the object's name alone.
 */
#include "Views/Controls/SafeAccessibilityIdentifier.h"

#include <QAction>
#include <QWidget>
#include <QWindow>

namespace {

// Marks an accessible name that came from the identifier, so that clearing
// the identifier clears only that.
const char* const NameFromIdentifier = "briskoAccessibleNameFromIdentifier";

} // namespace

bool SafeAccessibilityIdentifier::takesPartInAccessibility(const QObject* object)
{
    return qobject_cast<const QWidget*>(object) || qobject_cast<const QWindow*>(object)
        || qobject_cast<const QAction*>(object);
}

std::optional<QString> SafeAccessibilityIdentifier::safeAccessibilityIdentifier(const QObject* object)
{
    // An empty name reads as none, so an identifier set to an empty string reads back like a
    // cleared one.
    if (!object || !takesPartInAccessibility(object) || object->objectName().isEmpty())
        return std::nullopt;
    return object->objectName();
}

void SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(
    QObject* object, const std::optional<QString>& identifier)
{
    if (!object || !takesPartInAccessibility(object))
        return;
    object->setObjectName(identifier.value_or(QString()));
    auto* widget = qobject_cast<QWidget*>(object);
    // Windows and actions are done once their object name is set.
    if (!widget)
        return;
    const bool nameIsOurs = widget->property(NameFromIdentifier).toBool();
    // An unnamed widget given "a" is named "a" and marked; "b" then replaces it, and none clears
    // both name and mark. A widget already named "Search" and unmarked keeps its name.
    if (widget->accessibleName().isEmpty() || nameIsOurs) {
        widget->setAccessibleName(identifier.value_or(QString()));
        widget->setProperty(NameFromIdentifier, identifier.has_value());
    }
}
