#pragma once

#include <QString>

#include <optional>

class QObject;

// The accessibility identifier of a view, window or menu item. Only those
// take part in accessibility here (widgets, windows, actions); for any
// other object reading answers none and writing changes nothing. The
// identifier is the object's name, which automation reads; a widget without
// an accessible name of its own also gets it as its accessible name.
class SafeAccessibilityIdentifier {
public:
    static std::optional<QString> safeAccessibilityIdentifier(const QObject* object);
    // None clears it.
    static void setSafeAccessibilityIdentifier(QObject* object, const std::optional<QString>& identifier);
    static bool takesPartInAccessibility(const QObject* object);
};
