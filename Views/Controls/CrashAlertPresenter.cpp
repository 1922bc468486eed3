/*
 * Copies the reporter's alert into a platform alert, runs it modally and translates the result
 * back into the reporter's answer.
 */
#include "Views/Controls/CrashAlertPresenter.h"

#include "Platform/UI/Alert.h"

CrashReporterAlertAnswer CrashAlertPresenter::runCrashAlert(const CrashReporterAlert& alert)
{
    Platform::Alert shown;
    shown.messageText = alert.messageText;
    shown.informativeText = alert.informativeText;
    for (const QString& title : alert.buttonTitles)
        shown.addButtonWithTitle(title);
    shown.showsSuppressionButton = alert.showsSuppressionButton;
    shown.suppressionButtonTitle = alert.suppressionButtonTitle;

    const long response = shown.runModal();

    // The answer is the position of the button in the alert's list, as the
    // reporter numbers them.
    CrashReporterAlertAnswer answer;
    // The modal response is a button's tag, not its position. A response that matches no button
    // gives a negative index and counts as Ignore.
    const qsizetype index = shown.indexOfButtonWithTag(response);
    answer.button = index >= 0 ? int(index) : CrashReporterAlertAnswer::Ignore;
    answer.suppressionButtonChecked = alert.showsSuppressionButton && shown.suppressionButtonChecked;
    return answer;
}
