/*
 * Makes platform alerts through overloads that all end in the one taking a set-up block. That one
 * creates the alert, asks for a layer for its content, runs the block and returns the shared
 * alert. The shorter forms pass null strings for the button titles they lack.
 */
#include "Views/Controls/Styling/ColoredAlert.h"

std::shared_ptr<Platform::Alert> ColoredAlert::ColoredAlertWithMessageText(
    const QString& message, const QString& defaultButton, const QString& informativeText)
{
    // The empty braces make an empty block, which the last overload skips.
    return ColoredAlertWithMessageText(message, defaultButton, QString(), QString(), informativeText, {});
}

std::shared_ptr<Platform::Alert> ColoredAlert::ColoredAlertWithMessageText(const QString& message,
    const QString& defaultButton, const QString& alternateButton, const QString& informativeText)
{
    // With four strings the last is the informative text; with five, the fourth becomes the other
    // button's title.
    return ColoredAlertWithMessageText(message, defaultButton, alternateButton, QString(), informativeText, {});
}

std::shared_ptr<Platform::Alert> ColoredAlert::ColoredAlertWithMessageText(const QString& message,
    const QString& defaultButton, const QString& alternateButton, const QString& otherButton,
    const QString& informativeText)
{
    return ColoredAlertWithMessageText(message, defaultButton, alternateButton, otherButton, informativeText, {});
}

std::shared_ptr<Platform::Alert> ColoredAlert::ColoredAlertWithMessageText(const QString& message,
    const QString& defaultButton, const QString& alternateButton, const QString& otherButton,
    const QString& informativeText, const InitBlock& initBlock)
{
    // The informative text is shown as given: a "%" in a name stays a "%".
    auto alert
        = Platform::Alert::alertWithMessageText(message, defaultButton, alternateButton, otherButton, informativeText);
    addLayerForContentView(*alert);
    // Runs after the layer is asked for, so the block has the last word on the alert. Calling an
    // empty std::function would throw, hence the test.
    if (initBlock)
        initBlock(*alert);
    return alert;
}

void ColoredAlert::applyDarkColorCustomizationIfNeeded(Platform::Alert& alert)
{
    addLayerForContentView(alert);
}

void ColoredAlert::addLayerForContentView(Platform::Alert& alert)
{
    // Sets a flag and nothing more, so treating the same alert twice does no more than once.
    alert.contentViewWantsLayer = true;
}
