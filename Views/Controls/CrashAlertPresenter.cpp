#include "Views/Controls/CrashAlertPresenter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

CrashReporterAlertAnswer CrashAlertPresenter::runCrashAlert(const CrashReporterAlert& alert)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);

    // The answer is the position of the button in the alert's list, as the
    // reporter numbers them.
    QList<QAbstractButton*> buttons;
    for (const QString& title : alert.buttonTitles)
        buttons << box.addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));

    QCheckBox* suppression = nullptr;
    if (alert.showsSuppressionButton) {
        suppression = new QCheckBox(alert.suppressionButtonTitle, &box);
        box.setCheckBox(suppression);
    }

    if (m_aboutToRun)
        m_aboutToRun(box);
    box.exec();

    CrashReporterAlertAnswer answer;
    const int index = int(buttons.indexOf(box.clickedButton()));
    answer.button = index >= 0 ? index : CrashReporterAlertAnswer::Ignore;
    answer.suppressionButtonChecked = suppression && suppression->isChecked();
    return answer;
}
