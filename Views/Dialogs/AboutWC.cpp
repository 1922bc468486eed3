/*
 * Builds a fixed-size about window once and shows it centred on request. The constructor creates
 * the controls as children of m_window, then layOut arranges them, awakeFromNib fills in texts,
 * pictures and colours, and the clicks are connected last. Closing only hides the window, so the
 * same one can be shown again until the destructor deletes it. Each of the four buttons ends in
 * openMakersPage with its own path and this window.
 */
#include "Views/Dialogs/AboutWC.h"
#include "Views/Controls/OpenFailureAlert.h"

#include "Network/PromoManager.h"
#include "Platform/UI/Image.h"
#include "Views/Controls/DarkBlueUnderlineTitleButton.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Dialogs/Preferences/PreferencesParts.h"
#include "Views/Texts/AboutLocalizable.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kIconSide = 96;
// The room the hidden note keeps between the version and the links.
constexpr int kHiddenNoteHeight = 9;

QLabel* centredLabel(QWidget* parent, double size)
{
    QLabel* label = PreferencesParts::makeLabel(parent, size);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

// Members are initialised in the order of their declaration, so m_window must be declared before
// the controls that take it as their parent.
AboutWC::AboutWC()
    : m_window(new QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint))
    , m_iconView(new QLabel(m_window))
    , m_logoLabel(centredLabel(m_window, 20.0))
    , m_versionLabel(centredLabel(m_window, 13.0))
    , m_copyrightLabel(centredLabel(m_window, 11.0))
    , m_hiddenNoteLabel(centredLabel(m_window, 11.0))
    , m_linkButton(new QToolButton(m_window))
    , m_creditsButton(new DarkBlueUnderlineTitleButton(m_window))
    , m_productTourButton(new DarkBlueUnderlineTitleButton(m_window))
    , m_moreAppsButton(new DarkBlueUnderlineTitleButton(m_window))
{
    // With deletion on close, m_window would dangle after the first closing, and both showWindow
    // and the destructor still use it.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->setFixedSize(kWindowWidth, kWindowHeight);
    layOut();
    awakeFromNib();
    connect(m_productTourButton, &QAbstractButton::clicked, this, [this] { productTourButtonPressed(); });
    connect(m_moreAppsButton, &QAbstractButton::clicked, this, [this] { moreAppsButtonPressed(); });
    connect(m_creditsButton, &QAbstractButton::clicked, this, [this] { openCredits(); });
    connect(m_linkButton, &QAbstractButton::clicked, this, [this] { oruvexLinkButtonPressed(); });
}

AboutWC::~AboutWC()
{
    // The window has no parent to delete it. Its labels, buttons and layout are its children and
    // go with it.
    delete m_window;
}

void AboutWC::layOut()
{
    auto* rows = new QVBoxLayout(m_window);
    rows->setContentsMargins(24, 24, 24, 18);
    rows->setSpacing(6);
    m_iconView->setFixedSize(kIconSide, kIconSide);
    m_iconView->setPixmap(Platform::Image::named(QStringLiteral("AppIcon")).pixmap(QSizeF(kIconSide, kIconSide)));
    rows->addWidget(m_iconView, 0, Qt::AlignHCenter);
    rows->addSpacing(4);
    // Starts from the label's own font, so the size given by centredLabel stays and only the
    // weight changes.
    QFont name = m_logoLabel->font();
    name.setBold(true);
    m_logoLabel->setFont(name);
    rows->addWidget(m_logoLabel);
    rows->addWidget(m_versionLabel);
    rows->addWidget(m_hiddenNoteLabel);
    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    // Equal stretches on both sides keep the links centred, however long their titles are.
    links->addStretch(1);
    for (DarkBlueUnderlineTitleButton* link : { m_productTourButton, m_moreAppsButton, m_creditsButton }) {
        link->awakeFromNib();
        links->addWidget(link);
    }
    links->addStretch(1);
    rows->addLayout(links);
    rows->addSpacing(6);
    m_linkButton->setAutoRaise(true);
    m_linkButton->setCursor(Qt::PointingHandCursor);
    m_linkButton->setIconSize(QSize(80, 20));
    rows->addWidget(m_linkButton, 0, Qt::AlignHCenter);
    rows->addStretch(1);
    rows->addWidget(m_copyrightLabel);
}

void AboutWC::awakeFromNib()
{
    const QString name = PromoManager::getAppName();
    // A null name leaves the window title unset and the name label empty. An empty name that is
    // not null still goes through aboutApp.
    if (!name.isNull())
        m_window->setWindowTitle(AboutLocalizable::aboutApp(name));
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_window, UIAccessibilityID::windowAbout());
    m_copyrightLabel->setText(AboutLocalizable::copyright());
    m_productTourButton->setTitle(AboutLocalizable::productTour());
    m_moreAppsButton->setTitle(AboutLocalizable::moreApps());
    m_creditsButton->setTitle(AboutLocalizable::credits());
    m_logoLabel->setText(name.isNull() ? QString() : name);

    m_window->setAutoFillBackground(true);
    QPalette palette = m_window->palette();
    // The Window role is the colour that the automatic fill paints, so both settings belong
    // together. The grey is 236 / 255 in each channel.
    palette.setColor(QPalette::Window, NSColorExtra::properColorWithRed(0.9254902, 0.9254902, 0.9254902, 1).toQColor());
    m_window->setPalette(palette);

    // The same 80 by 20 as the icon size set in layOut; change both together.
    m_linkButton->setIcon(QIcon(Platform::Image::named(QStringLiteral("www")).pixmap(QSizeF(80, 20), 2.0)));
    m_versionLabel->setText(AboutLocalizable::versionDescription(PromoManager::getAppReleaseVersionWithBuildNumber()));
    m_hiddenNoteLabel->hide();
    m_hiddenNoteLabel->setFixedHeight(kHiddenNoteHeight);
}

void AboutWC::showWindow()
{
    // Runs at each call, so a window the user has moved comes back to the centre. The available
    // area leaves out system bars. With no screen the window keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_window->geometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    m_window->show();
    // For a window that is already open show does nothing, so these two calls bring it to the
    // front.
    m_window->raise();
    m_window->activateWindow();
}

void AboutWC::close()
{
    // Hides the window without deleting it, so showWindow may be called again.
    m_window->close();
}

void AboutWC::productTourButtonPressed()
{
    OpenFailureAlert::openMakersPage(kProductTourPath, true, m_window);
}

void AboutWC::moreAppsButtonPressed()
{
    OpenFailureAlert::openMakersPage(kMoreAppsPath, false, m_window);
}

void AboutWC::openCredits()
{
    OpenFailureAlert::openMakersPage(kCreditsPath, false, m_window);
}

void AboutWC::oruvexLinkButtonPressed()
{
    OpenFailureAlert::openMakersPage(kHomePath, false, m_window);
}
