/*
 * Shows an alert as a message box, or has a preset function answer it, and reports the result
 * through a completion. With an answerer the completion runs before runSheet returns; with a real
 * box it runs later, when a button is clicked, so callers must not count on either order.
 */
#include "Views/Main/InterimAlertSheet.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

InterimAlertSheet::Answerer& answerer()
{
    // Created on first use, so it is ready even if it is set during static initialisation.
    static InterimAlertSheet::Answerer instance;
    return instance;
}

} // namespace

void InterimAlertSheet::setAnswerer(Answerer value)
{
    answerer() = std::move(value);
}

void InterimAlertSheet::runSheet(QWidget* window, const InterimAlert& alert, Completion completion)
{
    if (answerer()) {
        const InterimAlertAnswer answer = answerer()(alert);
        if (completion)
            completion(answer);
        return;
    }
    auto* box = new QMessageBox(window);
    // Nobody keeps the box: it deletes itself on closing, and open returns without waiting for the
    // answer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setText(alert.messageText);
    box->setInformativeText(alert.informativeText);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    QPushButton* defaultButton = box->addButton(alert.defaultButton, QMessageBox::AcceptRole);
    QPushButton* alternateButton
        = alert.alternateButton.isEmpty() ? nullptr : box->addButton(alert.alternateButton, QMessageBox::RejectRole);
    if (!alert.otherButton.isEmpty())
        box->addButton(alert.otherButton, QMessageBox::DestructiveRole);
    box->setDefaultButton(defaultButton);
    if (alert.showsSuppressionButton)
        box->setCheckBox(new QCheckBox(alert.suppressionButtonTitle, box));
    QObject::connect(box, &QMessageBox::buttonClicked, box,
        [box, defaultButton, alternateButton, completion](QAbstractButton* clicked) {
            InterimAlertAnswer answer;
            // An alert without an alternate button leaves that pointer null, which no clicked
            // button equals, so its other button still gives -1.
            answer.response = clicked == defaultButton ? 1 : clicked == alternateButton ? 0 : -1;
            answer.suppressionButtonChecked = box->checkBox() && box->checkBox()->isChecked();
            if (completion)
                completion(answer);
        });
    box->open();
    // Sheets hang below the 40-point tool bar.
    if (window)
        box->move(window->mapToGlobal(QPoint((window->width() - box->width()) / 2, 40)));
}
