/*
 * Builds the screen that asks for the Home folder and handles the answer. A click on the button or
 * on the band opens one folder panel, and its result goes out as one notification for each chosen
 * path. The screen observes that notification itself, and folderAdded compares the path with the
 * Home folder: a match is saved, anything else brings an alert that can lead back to the panel.
 * The arrow beside the button is animated between the show and the hide event.
 */
#include "Views/Dialogs/AccessUserFolderVC.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/SavePanel.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Controls/Styling/MarkupTextStyles.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Controls/TQTextViewContainer.h"
#include "Views/Controls/UneditableTextView.h"
#include "Views/Dialogs/AccessUserFolderInnerView.h"
#include "Views/Main/AnimationManager.h"
#include "Views/Texts/AccessUserFolderLocalizable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kArrowWidth = 40;
constexpr int kArrowLaneWidth = 100;

// The message's own style: centred, arrow cursor, a link only to a valid
// address.
std::shared_ptr<MarkupTextBridge> clickConfirmStyle()
{
    // Styles set with an empty tag are for the message as a whole; those set with b or a are for
    // the text inside these tags.
    auto bridge = std::make_shared<MarkupTextBridge>();
    bridge->setFont(NSFontOpenSans::openSansWithSize(14), QString());
    bridge->setForegroundColor(NSColorExtra::welcomeTextColor(), QString());
    bridge->setDefaultParagraphStyleWithAlignment(Platform::TextAlignment::Center, QString());
    bridge->setCursor(Qt::ArrowCursor, QString());
    bridge->setFont(NSFontOpenSans::openSansBoldWithSize(14), QStringLiteral("b"));
    // Strict parsing refuses a malformed address, but a text such as "help/page" still parses as a
    // valid URL without a scheme, hence the second test. If either fails, the a tag gets no link,
    // colour, underline or hand cursor.
    const QUrl link(AccessUserFolderLocalizable::clickConfirmMessageLink(), QUrl::StrictMode);
    if (link.isValid() && !link.isRelative()) {
        bridge->setLink(link, QStringLiteral("a"));
        bridge->setForegroundColor(NSColorExtra::welcomeButtonTextColor(), QStringLiteral("a"));
        bridge->setUnderlineStyle(1, QStringLiteral("a"));
        bridge->setCursor(Qt::PointingHandCursor, QStringLiteral("a"));
    }
    return bridge;
}

} // namespace

AccessUserFolderVC::AccessUserFolderVC(QWidget* parent)
    : QWidget(parent)
{
    awakeFromNib();
}

AccessUserFolderVC::~AccessUserFolderVC()
{
    // The token's address identifies this observer, so the same pointer that was registered in
    // awakeFromNib has to be given here.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

void AccessUserFolderVC::awakeFromNib()
{
    m_labelUnderTitle = GrantAccessConfirmView::makeMarkupLabel(this, false);
    GrantAccessConfirmView::setMarkup(*m_labelUnderTitle, AccessUserFolderLocalizable::grantAccessToFolder(),
        *MarkupTextStyles::grandAccessMarkupBridge());

    m_confirmView = new AccessUserFolderInnerView(this);
    // The band reaches the panel only through this pointer; without it confirmClicked does
    // nothing.
    m_confirmView->setAccessUserFolderVC(this);
    m_confirmView->setFixedHeight(48);
    m_labelConfirm = m_confirmView->makeConfirmLabel(AccessUserFolderLocalizable::confirmLabel());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(
        m_labelConfirm, UIAccessibilityID::labelConfirmGrantAccessToHome());

    m_clickConfirmTextViewContainer = new TQTextViewContainer(this);
    m_clickConfirmTextViewContainer->awakeFromNib();
    m_clickConfirmTextViewContainer->setText(
        clickConfirmStyle()->convertString(AccessUserFolderLocalizable::clickConfirmMessage()));

    m_confirmButton = new QPushButton(AccessUserFolderLocalizable::confirmButton(), this);
    m_confirmButton->setFont(NSFontOpenSans::openSansSemiboldWithSize(14));
    m_confirmButton->setCursor(Qt::PointingHandCursor);
    m_confirmButton->setFixedSize(140, 34);
    m_confirmButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgb(70, 141, 214); "
                                                  "border: none; border-radius: 4px; }"
                                                  "QPushButton:pressed { background: rgb(52, 112, 178); }"));
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirmPressed(); });

    // The arrow runs in a lane left of the button and points at it.
    m_arrowLane = new QWidget(this);
    m_arrowLane->setFixedSize(kArrowLaneWidth, 34);
    m_jumpingArrowToConfirmButton = new QLabel(QStringLiteral("\u2794"), m_arrowLane);
    m_jumpingArrowToConfirmButton->setFont(NSFontOpenSans::openSansBoldWithSize(26));
    // The arrow rests at the lane's right end: x = 100 - 40 = 60, so it fills 60 to 100, next to
    // the button.
    m_jumpingArrowToConfirmButton->setGeometry(kArrowLaneWidth - kArrowWidth, 0, kArrowWidth, 34);

    QPalette arrowPalette = m_jumpingArrowToConfirmButton->palette();
    arrowPalette.setColor(QPalette::WindowText, NSColorExtra::welcomeButtonTextColor().toQColor());
    m_jumpingArrowToConfirmButton->setPalette(arrowPalette);
    QPalette textPalette = m_labelUnderTitle->palette();
    textPalette.setColor(QPalette::WindowText, NSColorExtra::welcomeTextColor().toQColor());
    m_labelUnderTitle->setPalette(textPalette);

    m_imageViewDisk = new QLabel(this);
    m_imageViewDisk->setAcceptDrops(false);
    GrantAccessConfirmView::showFolderIcon(
        *m_imageViewDisk, DiskAccessRestoreManager::GetInstance().getUserFolderPath());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(2);
    layout->addWidget(m_labelUnderTitle);
    layout->addSpacing(24);
    layout->addWidget(m_imageViewDisk, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addWidget(m_confirmView);
    layout->addSpacing(18);
    auto* message = new QHBoxLayout;
    message->setContentsMargins(30, 0, 30, 0);
    message->addWidget(m_clickConfirmTextViewContainer);
    layout->addLayout(message);
    layout->addSpacing(18);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_arrowLane);
    buttonRow->addWidget(m_confirmButton);
    // As wide as the lane, so that the button stands in the middle.
    buttonRow->addSpacing(kArrowLaneWidth + 6);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    layout->addStretch(3);

    // Registered last, since folderAdded draws into the icon label, which has to exist by then.
    GrantAccessConfirmView::observeFolderAdded(
        m_observerToken, FolderAddedNotificationName(), this, [this](const QString& path) { folderAdded(path); });
}

void AccessUserFolderVC::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), Qt::white);
}

void AccessUserFolderVC::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event can come again without a hide event before it; the running animation is then
    // kept rather than doubled.
    if (m_jumping)
        return;
    // From 50 points left of its place to its place and back, for ever.
    const QPointer<QWidget> arrow = m_jumpingArrowToConfirmButton;
    // The offset is added to the resting place: -50 gives x = 10 and 0 gives x = 60, so the arrow
    // stays inside its lane of 100. The guarded pointer covers a step that comes after the label
    // is gone.
    m_jumping = AnimationManager::bouncingAlongXAxisFrom(
        -50, 0, true,
        [arrow](double offset) {
            if (arrow)
                arrow->move(kArrowLaneWidth - kArrowWidth + int(offset), 0);
        },
        this);
    m_jumping->start();
}

void AccessUserFolderVC::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The pointer is cleared so that the next showEvent makes a new animation; deleteLater leaves
    // the old one alive until control is back in the event loop.
    if (m_jumping) {
        m_jumping->stop();
        m_jumping->deleteLater();
        m_jumping = nullptr;
    }
}

void AccessUserFolderVC::confirmPressed()
{
    showOpenPanel();
}

void AccessUserFolderVC::showOpenPanel()
{
    showOpenPanelWithCompletion({});
}

void AccessUserFolderVC::showOpenPanelWithCompletion(std::function<void(bool chosen)> completion)
{
    // A held panel means that its sheet is still open. The handler below drops it, which makes the
    // next request possible.
    if (m_openPanel || !window())
        return;
    m_openPanel = GrantAccessConfirmView::makeFolderPanel(AccessUserFolderLocalizable::openPanelMessage(),
        AccessUserFolderLocalizable::openPanelConfirmButton(),
        DiskAccessRestoreManager::GetInstance().getUserFolderPath());
    m_openPanel->identifier = UIAccessibilityID::windowOpenDialog();
    // The handler holds the screen and the panel weakly, so it keeps neither alive. It can run
    // after the screen has gone: the paths are still posted and the completion is still called,
    // and only the reset is skipped.
    const QPointer<AccessUserFolderVC> self(this);
    const std::weak_ptr<Platform::OpenPanel> panel = m_openPanel;
    Platform::ModalRunner::shared()->beginPanelSheet(
        *m_openPanel, window(), [self, panel, completion = std::move(completion)](long response) {
            const auto shown = panel.lock();
            // True means that the panel was confirmed, not that the right folder was picked; that
            // is decided in folderAdded. A panel that no longer exists counts as not chosen.
            const bool chosen = response == Platform::ModalRunner::ModalResponseOK && shown;
            if (chosen) {
                for (const QString& path : shown->chosenPaths)
                    Platform::NotificationCenter::defaultCenter().post(
                        FolderAddedNotificationName(), { { QStringLiteral("Path"), path } });
            }
            if (completion)
                completion(chosen);
            // Checked after the completion, which may itself have deleted the screen. The
            // comparison makes sure that only the panel this handler belongs to is dropped.
            if (self && self->m_openPanel == shown)
                self->m_openPanel.reset();
        });
}

void AccessUserFolderVC::folderAdded(const QString& path)
{
    auto& access = DiskAccessRestoreManager::GetInstance();
    // The whole path must be equal. With Home at /Users/me, both /Users and /Users/me/Documents
    // lead to the alert, whose callback opens the panel again.
    if (path == access.getUserFolderPath()) {
        GrantAccessConfirmView::showFolderIcon(*m_imageViewDisk, path);
        access.saveAccessToUserFolder();
        return;
    }
    GrantAccessConfirmView::showWrongPathAlert(*this, AccessUserFolderLocalizable::wrongPathSelectedAlertMessageText(),
        AccessUserFolderLocalizable::wrongPathSelectedAlertDefaultButton(),
        AccessUserFolderLocalizable::wrongPathSelectedAlertInformativeText(), [this] { showOpenPanel(); });
}
