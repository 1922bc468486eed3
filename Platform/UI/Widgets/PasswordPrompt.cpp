/*
 * Asks for a password in an alert and keeps asking until the check passes, the user cancels or the
 * tries run out. create() fills an Alert and a field, then hands both to the private constructor;
 * accept() sets the outcome and the accepted password. While shown, the prompt is registered in
 * WindowList and a timer polls for requests to come forward, so what showEvent starts, hideEvent
 * has to undo.
 */
#include "Platform/UI/Widgets/PasswordPrompt.h"

#include "Platform/Workspace/WindowList.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>

namespace Platform {

namespace {

// Relies on create() adding OK before Cancel; swapped, accept() would take Cancel for OK.
constexpr long kOkTag = Alert::FirstButtonReturn;

// A padlock of our own, drawn at 128 points.
QImage lockImage()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2.0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shackle.
    QPen shackle(QColor(0x8e, 0x93, 0x9c), 14, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(shackle);
    painter.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(38, 62);
    arc.lineTo(38, 44);
    // Starts at the left end (180 degrees) and sweeps clockwise over the top to x = 38 + 52 = 90.
    // The legs end at y 62, hidden by the body, which starts at 58 and is painted later.
    arc.arcTo(QRectF(38, 14, 52, 58), 180, -180);
    arc.lineTo(90, 62);
    painter.drawPath(arc);
    // The body, with a light top edge.
    QLinearGradient body(0, 58, 0, 118);
    body.setColorAt(0, QColor(0xf6, 0xcf, 0x5a));
    body.setColorAt(1, QColor(0xd8, 0x98, 0x1e));
    painter.setPen(QPen(QColor(0xb3, 0x7a, 0x12), 2));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(22, 58, 84, 60), 12, 12);
    // The keyhole.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5a, 0x3d, 0x0a));
    painter.drawEllipse(QPointF(64, 82), 8, 8);
    painter.drawRoundedRect(QRectF(60.5, 84, 7, 20), 3, 3);
    return image;
}

} // namespace

std::unique_ptr<PasswordPrompt> PasswordPrompt::create(const QString& message, Check check, QWidget* parent)
{
    auto alert = std::make_shared<Alert>();
    alert->messageText = message;
    alert->informativeText = tr("Enter your password to allow this.");
    alert->icon = Image::fromImage(lockImage());
    alert->windowIdentifier = QStringLiteral("askpass");
    alert->addButtonWithTitle(tr("OK"));
    alert->addButtonWithTitle(tr("Cancel"));

    auto* accessory = new QWidget;
    auto* field = new QLineEdit(accessory);
    field->setObjectName(QStringLiteral("password"));
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumWidth(220);
    auto* fields = new QFormLayout(accessory);
    fields->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Password:"), accessory);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    fields->addRow(label, field);
    accessory->resize(accessory->sizeHint());
    alert->accessoryView = accessory;
    return std::unique_ptr<PasswordPrompt>(new PasswordPrompt(alert, accessory, field, std::move(check), parent));
}

PasswordPrompt::PasswordPrompt(
    std::shared_ptr<Alert> alert, QWidget* accessory, QLineEdit* field, Check check, QWidget* parent)
    : AlertDialog(*alert, parent)
    , m_alert(std::move(alert))
    , m_accessory(accessory)
    , m_field(field)
    , m_check(std::move(check))
    , m_shake(new QPropertyAnimation(this, "pos", this))
    , m_activationPoll(new QTimer(this))
{
    setWindowTitle(QString());
    m_shake->setDuration(kShakeDuration);
    m_activationPoll->setInterval(100);
    connect(m_activationPoll, &QTimer::timeout, this, &PasswordPrompt::answerActivationRequest);
}

PasswordPrompt::~PasswordPrompt()
{
    // Needed although hideEvent unregisters too: if the prompt is destroyed while shown, the base
    // destructor no longer reaches this class's hideEvent.
    WindowList::unregisterOnScreenWindow(WindowListIdentifier);
    // The alert gives its accessory back; it is the prompt's own.
    releaseAccessory();
    delete m_accessory.data();
}

bool PasswordPrompt::isShaking() const
{
    return m_shake->state() == QAbstractAnimation::Running;
}

void PasswordPrompt::accept()
{
    if (response() != kOkTag) {
        m_outcome = Outcome::Cancelled;
        AlertDialog::accept();
        return;
    }
    const QString typed = m_field->text();
    // An empty check counts as a wrong password, so without one the prompt is never accepted.
    if (m_check && m_check(typed)) {
        m_password = typed;
        // Set before the base call, so that code run by the closing dialog already sees the
        // result.
        m_outcome = Outcome::Accepted;
        AlertDialog::accept();
        return;
    }
    ++m_wrongTries;
    m_field->clear();
    if (m_wrongTries >= kTries) {
        m_outcome = Outcome::Refused;
        done(QDialog::Rejected);
        return;
    }
    shake();
    m_field->setFocus();
    emit askingAgain();
}

void PasswordPrompt::shake()
{
    // Side to side, fading out, back where it was: "not this one".
    const QPoint home = m_shake->state() == QAbstractAnimation::Running ? m_shake->startValue().toPoint() : pos();
    // The home position is read before this stop: during a shake pos() is off centre, and taking
    // it as home would let the window drift with quick wrong answers.
    m_shake->stop();
    m_shake->setStartValue(home);
    m_shake->setEndValue(home);
    const int offsets[] = { -14, 14, -10, 10, -5, 5 };
    // The six offsets fall at 1/7 to 6/7 of the run, leaving 0 and 1 to the start and end values;
    // in 400 ms a swing takes about 57 ms.
    for (int i = 0; i < 6; ++i)
        m_shake->setKeyValueAt((i + 1) / 7.0, home + QPoint(offsets[i], 0));
    m_shake->start();
}

void PasswordPrompt::showEvent(QShowEvent* event)
{
    AlertDialog::showEvent(event);
    WindowList::registerOnScreenWindow(WindowListIdentifier);
    m_activationPoll->start();
    m_field->setFocus();
}

void PasswordPrompt::hideEvent(QHideEvent* event)
{
    m_activationPoll->stop();
    WindowList::unregisterOnScreenWindow(WindowListIdentifier);
    AlertDialog::hideEvent(event);
}

void PasswordPrompt::answerActivationRequest()
{
    // Runs on the timer ten times a second, so it has to leave focus and stacking alone unless a
    // request came in.
    if (!WindowList::takeActivationRequest())
        return;
    raise();
    activateWindow();
    m_field->setFocus();
    emit broughtToFront();
}

} // namespace Platform
