/*
 * Builds a modal password prompt wholly in its constructor and hands the typed text back through
 * password(). OK and Cancel only close the dialog with accepted or rejected; the password is not
 * checked here, so that is left to the caller.
 */
#include "AskpassDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AskpassDialog::AskpassDialog(const QString& message, QWidget* parent)
    : QDialog(parent)
    , m_password(new QLineEdit(this))
{
    setWindowTitle(message);
    setObjectName(QStringLiteral("askpass"));
    auto* title = new QLabel(message, this);
    QFont bold = title->font();
    bold.setBold(true);
    // Scaled from the label's own font, so the title stays larger than the hint at whatever size
    // the desktop sets.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    title->setWordWrap(true);
    auto* hint = new QLabel(tr("Enter your password to allow this."), this);
    hint->setWordWrap(true);

    m_password->setEchoMode(QLineEdit::Password);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setMinimumWidth(220);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Password:"), m_password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addWidget(hint);
    layout->addSpacing(6);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    setFixedWidth(360);
    m_password->setFocus();
}

// Reads the field as it stands, even after Cancel, so look at the dialog's result first.
QString AskpassDialog::password() const
{
    return m_password->text();
}
