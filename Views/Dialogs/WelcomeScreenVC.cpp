/*
 * Builds the welcome screen in the constructor, then waits for a folder to be reported by
 * notification. The panel of the confirm band and a drop on the view both post the same
 * notification, so folderAdded is the one place that judges a path. The Applications folder goes
 * to the delegate and has its access saved; another path brings an alert that can open the panel
 * again. Observation ends in the destructor.
 */
#include "Views/Dialogs/WelcomeScreenVC.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Network/PromoManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Controls/Styling/MarkupTextStyles.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Dialogs/WelcomeScreenInnerView.h"
#include "Views/Dialogs/WelcomeScreenView.h"
#include "Views/Texts/WelcomeScreenLocalizable.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

WelcomeScreenVC::WelcomeScreenVC(QWidget* parent)
    : QWidget(parent)
{
    awakeFromNib();
}

WelcomeScreenVC::~WelcomeScreenVC()
{
    // The observer captures this and was registered under m_observerToken; left in place, a later
    // notification would call into a deleted screen.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

void WelcomeScreenVC::awakeFromNib()
{
    m_view = new WelcomeScreenView(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_view);

    m_appIcon = new QLabel(m_view);
    // Without a main bundle the path stays empty and the label gets an empty pixmap.
    const QString iconPath = Platform::Bundle::mainBundle()
        ? Platform::Bundle::mainBundle()->pathForResource(QStringLiteral("AppIcon"), QStringLiteral("svg"))
        : QString();
    m_appIcon->setPixmap(QIcon(iconPath).pixmap(64, 64));
    m_appIcon->setAlignment(Qt::AlignCenter);

    m_labelTitle = new QLabel(PromoManager::getAppNameWithProSuffix(), m_view);
    m_labelTitle->setFont(NSFontOpenSans::openSansSemiboldWithSize(24));
    m_labelTitle->setAlignment(Qt::AlignCenter);

    m_labelUnderTitle = GrantAccessConfirmView::makeMarkupLabel(m_view, false);
    GrantAccessConfirmView::setMarkup(*m_labelUnderTitle, WelcomeScreenLocalizable::labelUnderTitle(),
        *MarkupTextStyles::welcomeScreenLabelUnderTitleStyle());

    m_confirmView = new WelcomeScreenInnerView(m_view);
    m_confirmView->setFixedHeight(48);
    m_labelConfirm = m_confirmView->makeConfirmLabel(WelcomeScreenLocalizable::confirm());

    m_labelClickConfirm = GrantAccessConfirmView::makeMarkupLabel(m_view, true);
    GrantAccessConfirmView::setMarkup(*m_labelClickConfirm, WelcomeScreenLocalizable::bottomDescription(),
        *MarkupTextStyles::welcomeScreenClickConfirmStyle());

    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(
        m_labelConfirm, UIAccessibilityID::labelConfirmGrantAccessToApplications());

    // One colour for the three texts; each palette is copied first so that its other roles stay as
    // they were.
    const QColor text = NSColorExtra::welcomeTextColor().toQColor();
    for (QLabel* label : { m_labelTitle, m_labelUnderTitle, m_labelClickConfirm }) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }

    // The folder's icon takes no drops itself, so that they reach the view.
    m_imageViewDisk = new QLabel(m_view);
    m_imageViewDisk->setAcceptDrops(false);
    GrantAccessConfirmView::showFolderIcon(
        *m_imageViewDisk, DiskAccessRestoreManager::GetInstance().getApplicationsFolderPath());
    layOut();

    // Registered only after the widgets exist, since folderAdded uses m_imageViewDisk and
    // m_confirmView.
    GrantAccessConfirmView::observeFolderAdded(
        m_observerToken, FolderAddedNotificationName(), this, [this](const QString& path) { folderAdded(path); });
    setFocusProxy(m_confirmView);
}

void WelcomeScreenVC::layOut()
{
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 36, 0, 28);
    layout->setSpacing(0);
    layout->addWidget(m_appIcon, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(m_labelTitle);
    layout->addSpacing(4);
    layout->addWidget(m_labelUnderTitle);
    // This stretch and the one after the icon share the spare height equally, which keeps the
    // folder icon midway between the texts above and the band below. The band spans the full
    // width; only the bottom text has side margins.
    layout->addStretch(1);
    layout->addWidget(m_imageViewDisk, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(m_confirmView);
    layout->addSpacing(20);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(40, 0, 40, 0);
    bottom->addWidget(m_labelClickConfirm);
    layout->addLayout(bottom);
}

void WelcomeScreenVC::keyPressEvent(QKeyEvent* event)
{
    m_confirmView->keyPressEvent(event);
}

void WelcomeScreenVC::folderAdded(const QString& path)
{
    auto& access = DiskAccessRestoreManager::GetInstance();
    // The texts must match exactly: the same folder written with a trailing "/" would count as a
    // wrong path.
    if (path == access.getApplicationsFolderPath()) {
        GrantAccessConfirmView::showFolderIcon(*m_imageViewDisk, path);
        if (m_delegate)
            m_delegate->welcomeScreen(*this, path);
        // The manager is shared and not part of this screen, so no member of the screen is read
        // once the delegate has been told.
        access.saveAccessToApplicationsFolder();
        return;
    }
    GrantAccessConfirmView::showWrongPathAlert(*this, WelcomeScreenLocalizable::wrongPathSelectedAlertMessageText(),
        WelcomeScreenLocalizable::wrongPathSelectedAlertDefaultButton(),
        WelcomeScreenLocalizable::wrongPathSelectedAlertInformativeText(),
        [confirm = QPointer<WelcomeScreenInnerView>(m_confirmView)] {
            // Runs when the alert is answered, by which time the band may be gone with its screen.
            if (confirm)
                confirm->showOpenPanel();
        });
}
