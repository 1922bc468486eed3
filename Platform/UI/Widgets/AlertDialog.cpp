/*
 * Lays an alert out as a window and turns the user's choice into a tag. The constructor builds
 * icon, texts, accessory, suppression box and button row from top to bottom and only then fixes
 * the size, since the size is measured from the finished layout. Clicks, Return and Escape all end
 * in choose, which stores the answer and accepts the dialog. The alert is held by reference and
 * its button list is read again on each choice, so it must outlive the dialog and keep its buttons
 * in the same order meanwhile.
 */
#include "Platform/UI/Widgets/AlertDialog.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/LiteralTitle.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Platform {

namespace {

constexpr int IconSize = 64;

// The alertDefault selector matches the property buildButtonRow sets on the button whose key is
// Return. Padding and border add to the minimum sizes: 62 + 2 * 14 + 2 * 1 gives a button at least
// 92 pixels wide.
const char* const ButtonStyle = R"(
QPushButton {
    font-size: 13px; color: #202226; background: #ffffff;
    border: 1px solid #c3c7d0; border-radius: 5px; padding: 3px 14px; min-width: 62px; min-height: 17px;
}
QPushButton:pressed { background: #e9ecf2; }
QPushButton[alertDefault="true"] {
    color: #ffffff; border: 1px solid #2e66b3;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4c8fe0, stop:1 #3674c9);
}
QPushButton[alertDefault="true"]:pressed { background: #2b62ae; }
QPushButton:focus { outline: none; }
)";

// Gives the alert's own icon, or the program bundle's icon when it has none. The size is in
// logical pixels: at ratio 2 the fallback image is asked for at 128 pixels.
QPixmap iconFor(const Alert& alert, qreal ratio)
{
    if (!alert.icon.isNull())
        return alert.icon.pixmap(QSizeF(IconSize, IconSize), ratio);
    const QImage image = WorkspaceIcons::iconImageForFile(Bundle::mainBundle()->bundlePath(), int(IconSize * ratio));
    QPixmap pixmap = QPixmap::fromImage(image);
    // Tells Qt that the 128 pixels stand for 64 logical ones; without it the picture would be
    // drawn twice as large and cut by the label's fixed size.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QLabel* textLabel(const QString& text, int pixelSize, bool bold)
{
    auto* label = new QLabel;
    // Shown as given: names with "<" or "&" are no markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x20, 0x22, 0x26));
    label->setPalette(palette);
    return label;
}

} // namespace

// The alert's texts, icon and checkbox state are read once here; changing them later does not
// alter an open dialog.
AlertDialog::AlertDialog(Alert& alert, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_alert(alert)
{
    setObjectName(alert.windowIdentifier);
    setAccessibleName(alert.windowIdentifier);
    setWindowTitle(Bundle::mainBundle()->objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString());
    setStyleSheet(QString::fromLatin1(ButtonStyle));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xf4, 0xf5, 0xf8));
    setPalette(palette);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 18);
    outer->setSpacing(16);

    auto* icon = new QLabel;
    // A screen of ratio 1 still gets a double-size icon, while one of ratio 1.5 gets its exact 96
    // pixels.
    icon->setPixmap(iconFor(alert, devicePixelRatioF() > 1 ? devicePixelRatioF() : 2.0));
    icon->setFixedSize(IconSize, IconSize);
    outer->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    outer->addLayout(column, 1);
    column->addWidget(textLabel(alert.messageText, 13, true));
    if (!alert.informativeText.isEmpty())
        column->addWidget(textLabel(alert.informativeText, 11, false));
    // The cast answers null for an unset accessory and for one that is no QWidget; either way the
    // row is left out.
    if (auto* accessory = qobject_cast<QWidget*>(alert.accessoryView.data())) {
        m_accessory = accessory;
        column->addSpacing(4);
        // Adding it to the layout makes the dialog its parent, which would delete it with the
        // dialog; m_accessory remembers it so that releaseAccessory can undo this.
        column->addWidget(accessory);
    }
    if (alert.showsSuppressionButton) {
        m_suppression = new QCheckBox(LiteralTitle::forQt(alert.shownSuppressionButtonTitle()));
        QFont font = m_suppression->font();
        font.setPixelSize(11);
        m_suppression->setFont(font);
        m_suppression->setChecked(alert.suppressionButtonChecked);
        column->addSpacing(2);
        column->addWidget(m_suppression);
    }
    column->addSpacing(10);
    QWidget* buttonRow = buildButtonRow();
    column->addWidget(buttonRow);
    // A fixed width, as the Mac's alerts have, widened for an accessory
    // or for buttons that need more (their titles are never cut); the
    // height follows the wrapped texts.
    const QMargins margins = outer->contentsMargins();
    // The width not open to the text column: 20 + 64 + 16 + 20 = 120, which leaves 300 of the
    // usual 420. A button row that needs 340 widens the window to 460.
    const int beside = margins.left() + IconSize + outer->spacing() + margins.right();
    int width = std::max(Width, beside + buttonRow->sizeHint().width());
    // Uses the accessory's present width, not its size hint, so the caller has to size the view
    // before the dialog is made.
    if (m_accessory)
        width = std::max(width, beside + m_accessory->width());
    setFixedWidth(width);
    // Wrapped labels grow taller as they get narrower, so the height can be asked for only once
    // the width is final.
    setFixedHeight(outer->heightForWidth(width));
}

// Has to happen here, before the QWidget destructor runs and deletes the remaining children, the
// accessory among them.
AlertDialog::~AlertDialog()
{
    releaseAccessory();
}

// Walks the alert's buttons from last to first, because the layout fills from the left and the
// first button belongs at the right. Three buttons come out as 2, stretch, 1, 0; two as stretch,
// 1, 0.
QWidget* AlertDialog::buildButtonRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const QList<AlertButton>& buttons = m_alert.buttons();
    // The third button of three stands apart at the left, as on the Mac.
    if (buttons.size() < 3)
        layout->addStretch(1);
    for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
        auto* button = new QPushButton(LiteralTitle::forQt(buttons[i].title));
        button->setObjectName(buttons[i].identifier);
        button->setAccessibleName(buttons[i].identifier.isEmpty() ? buttons[i].title : buttons[i].identifier);
        // Push buttons in a QDialog are auto-default unless told otherwise; here keyPressEvent
        // alone decides what Return means, by the key equivalents.
        button->setAutoDefault(false);
        const bool isDefault = buttons[i].keyEquivalent == QLatin1String("\r");
        button->setProperty("alertDefault", isDefault);
        button->setFocusPolicy(Qt::TabFocus);
        // The index is captured by value and refers to the alert's list, not to the position in
        // the row.
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        button->setMinimumWidth(button->sizeHint().width());
        layout->addWidget(button);
        if (buttons.size() >= 3 && i == buttons.size() - 1)
            layout->addStretch(1);
        // Prepending undoes the backward walk, so m_buttons has the same order as the alert's
        // buttons.
        m_buttons.prepend(button);
    }
    return row;
}

// Stores the answer and the checkbox state before accept, because accept ends the modal loop and
// the caller may read both right after. The dialog code is Accepted whichever button was chosen;
// response tells them apart. An index out of range yields the tag of a default AlertButton.
void AlertDialog::choose(qsizetype index)
{
    m_response = m_alert.buttons().value(index).tag;
    if (m_suppression)
        m_alert.suppressionButtonChecked = m_suppression->isChecked();
    accept();
}

// Leaves the view hidden and without a parent. A second call does nothing, and so does a call
// after the view was deleted elsewhere, as the QPointer is null by then.
void AlertDialog::releaseAccessory()
{
    if (m_accessory) {
        m_accessory->hide();
        m_accessory->setParent(nullptr);
        m_accessory = nullptr;
    }
}

// QDialog sends both Escape and a close request here. QDialog::reject is deliberately not called,
// since that would close the window without an answer; the first matching button wins.
void AlertDialog::reject()
{
    // Escape (or closing the window) means the button with Escape as its
    // key; an alert without one stays until a button is chosen.
    const QList<AlertButton>& buttons = m_alert.buttons();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (buttons[i].keyEquivalent == QLatin1String("\x1b")) {
            choose(i);
            return;
        }
    }
}

void AlertDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QList<AlertButton>& buttons = m_alert.buttons();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons[i].keyEquivalent == QLatin1String("\r")) {
                choose(i);
                return;
            }
        }
        // Return is used up even when no button has it as its key, so QDialog does not go looking
        // for a default button itself.
        return;
    }
    QDialog::keyPressEvent(event);
}

void AlertDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // A sheet has no frame of its own: a hairline keeps it apart from the
    // window it hangs from.
    if (windowFlags() & Qt::FramelessWindowHint) {
        QPainter painter(this);
        painter.setPen(QColor(0, 0, 0, 60));
        // An outline one pixel wide falls one pixel beyond a rectangle's size, so at width 420 the
        // right edge must be drawn at x 419 to stay inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace Platform
