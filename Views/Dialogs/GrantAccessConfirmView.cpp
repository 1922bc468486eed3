/*
 * Draws a clickable band and turns a left-button release inside it into confirmClicked(), which
 * the derived class supplies. The static helpers make the rest of a folder-access screen:
 * marked-up labels, the folder's icon, the open panel and the alert after a wrong choice. The
 * notification and alert callbacks run later than the call that sets them up, so they hold the
 * screen through a QPointer and do nothing once it has been destroyed.
 */
#include "Views/Dialogs/GrantAccessConfirmView.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

namespace {

const QColor kAreaColor(231, 243, 255);
const QColor kEdgeColor(147, 186, 226);

} // namespace

GrantAccessConfirmView::GrantAccessConfirmView(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

QLabel* GrantAccessConfirmView::makeMarkupLabel(QWidget* parent, bool wraps)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(wraps);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// The markup goes through a temporary QTextDocument, since QLabel takes its rich text as an HTML
// string. The label should come from makeMarkupLabel(), which sets the rich text format this HTML
// needs.
void GrantAccessConfirmView::setMarkup(QLabel& label, const QString& markup, const MarkupTextBridge& bridge)
{
    QTextDocument document;
    bridge.convertString(markup).fillDocument(document);
    label.setText(document.toHtml());
}

void GrantAccessConfirmView::showFolderIcon(QLabel& imageView, const QString& path)
{
    // The icon is fetched in device pixels and then marked with the same ratio. At a ratio of 2
    // that is a 256-pixel image which still covers 128 points, so it stays sharp.
    const qreal scale = imageView.devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(Platform::WorkspaceIcons::iconImageForFile(path, int(kIconSize * scale)));
    pixmap.setDevicePixelRatio(scale);
    imageView.setFixedSize(kIconSize, kIconSize);
    // Makes an image of another size fill the fixed square too.
    imageView.setScaledContents(true);
    imageView.setPixmap(pixmap);
    imageView.show();
}

QLabel* GrantAccessConfirmView::makeConfirmLabel(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setFont(NSFontOpenSans::openSansSemiboldWithSize(16));
    label->setAlignment(Qt::AlignCenter);
    // The layout below stretches the label over the whole band, so the label must not be the
    // target of the mouse events that the band handles.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, NSColorExtra::welcomeButtonTextColor().toQColor());
    label->setPalette(palette);
    // The layout is installed on the band itself, and a widget takes only one layout, so this
    // method is meant to be called once per band.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    return label;
}

void GrantAccessConfirmView::observeFolderAdded(
    const std::shared_ptr<int>& token, const QString& name, QWidget* screen, std::function<void(QString)> added)
{
    const QPointer<QWidget> alive(screen);
    Platform::NotificationCenter::defaultCenter().addObserver(
        token, name, [alive, added = std::move(added)](const Platform::Notification& notification) {
            if (alive)
                added(notification.userInfo.value(QStringLiteral("Path")).toString());
        });
}

void GrantAccessConfirmView::showWrongPathAlert(QWidget& screen, const QString& message, const QString& button,
    const QString& informative, std::function<void()> again)
{
    const auto alert = ColoredAlert::ColoredAlertWithMessageText(message, button, informative);
    const QPointer<QWidget> alive(&screen);
    alert->beginSheetModalForWindow(screen.window(), [alert, alive, again = std::move(again)](long response) {
        // Just the default button leads back to the panel, and only while the screen still exists;
        // after another response the sheet simply ends.
        if (response == Platform::Alert::DefaultReturn && alive)
            again();
    });
}

// Only sets the panel up; running it and reading the choice are left to the caller. The user can
// pick one existing folder, neither a file nor a newly created one.
std::shared_ptr<Platform::OpenPanel> GrantAccessConfirmView::makeFolderPanel(
    const QString& message, const QString& prompt, const QString& directory)
{
    auto panel = std::make_shared<Platform::OpenPanel>();
    panel->message = message;
    panel->prompt = prompt;
    panel->allowsMultipleSelection = false;
    panel->canChooseDirectories = true;
    panel->canChooseFiles = false;
    panel->canCreateDirectories = false;
    panel->directoryPath = directory;
    return panel;
}

void GrantAccessConfirmView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), kAreaColor);
    // The edges are drawn after the fill, which would otherwise cover them. Each is one row high:
    // at a height of 50 they are rows 0 and 49.
    painter.fillRect(QRect(0, 0, width(), 1), kEdgeColor);
    painter.fillRect(QRect(0, height() - 1, width(), 1), kEdgeColor);
}

void GrantAccessConfirmView::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from the parent and makes the band receive the matching
    // release, even when the pointer has left it by then.
    event->accept();
}

void GrantAccessConfirmView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void GrantAccessConfirmView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The release may come from outside the band after a drag, so the position is checked:
    // dragging off before letting go cancels the click. Other buttons are accepted as well but do
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        confirmClicked();
}
