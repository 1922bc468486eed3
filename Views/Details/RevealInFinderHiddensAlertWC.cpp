/*
 * Builds the accessory view with its link and optional box, and handles clicks on both. The box
 * must be allowed or refused before loadWindow(), which reads the flag once while making the
 * content. After that the view, the button pointers and the bottom spacing can be read. Ticking
 * the box writes the user setting at once, without waiting for the alert to close.
 */
#include "Views/Details/RevealInFinderHiddensAlertWC.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Network/NSURLUTMmarks.h"
#include "Network/PromoSettings.h"
#include "Platform/UI/LiteralTitle.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Texts/AppDependenciesLocalizable.h"

#include <QCheckBox>
#include <QVBoxLayout>

RevealInFinderHiddensAlertWC::RevealInFinderHiddensAlertWC(QObject* parent)
    : QObject(parent)
{
}

RevealInFinderHiddensAlertWC::~RevealInFinderHiddensAlertWC()
{
    // The view may have been deleted already by a parent widget it was put into; the guarded
    // pointer is null then, and the delete does nothing.
    delete m_contentView;
}

QUrl RevealInFinderHiddensAlertWC::howToURL()
{
    return NSURLUTMmarks::URLWithUTMmarksFromString(
        PromoSettings::kHost + QStringLiteral("/help/brisko/show-hidden-files"));
}

void RevealInFinderHiddensAlertWC::loadWindow()
{
    // A second call keeps the existing view, so its signals are connected once and the spacing is
    // reduced once.
    if (m_contentView)
        return;
    // Made without a parent, which is why the destructor deletes it.
    m_contentView = new QWidget;
    auto* layout = new QVBoxLayout(m_contentView);
    layout->setContentsMargins(0, 4, 0, 8);
    layout->setSpacing(8);
    m_howToButton = new LinkCustomButton(m_contentView);
    m_howToButton->setTitle(AppDependenciesLocalizable::showInFinderHiddenItemAlertHowToLinkTitle());
    m_howToButton->setAlignment(Platform::TextAlignment::Left);
    m_howToButton->awakeFromNib();
    m_howToButton->setCursor(Qt::PointingHandCursor);
    connect(m_howToButton, &QAbstractButton::clicked, this, [this] { howToButtonPressed(); });
    layout->addWidget(m_howToButton, 0, Qt::AlignLeft);
    m_suppressionButton
        = new QCheckBox(Platform::LiteralTitle::forQt(
                            AppDependenciesLocalizable::showInFinderHiddenItemAlertDoNotShowAgainCheckboxTitle()),
            m_contentView);
    connect(m_suppressionButton, &QCheckBox::toggled, this, [this] { suppressionButtonPressed(); });
    layout->addWidget(m_suppressionButton, 0, Qt::AlignLeft);
    if (!m_showSuppressionButton) {
        // Taken out of the view, and its room with it.
        layout->removeWidget(m_suppressionButton);
        delete m_suppressionButton;
        // Cleared so that suppressionButton() returns null and suppressionButtonPressed() does
        // nothing when there is no box.
        m_suppressionButton = nullptr;
        // The spacing falls from 8 + 27 = 35 to 8.
        m_windowBottomSpacing -= SuppressionButtonSpace;
    }
    // Comes last, so that the size fits what is left after the box may have been removed.
    m_contentView->adjustSize();
}

void RevealInFinderHiddensAlertWC::howToButtonPressed()
{
    const QUrl url = howToURL();
    // An invalid address makes the click do nothing.
    if (url.isValid())
        Platform::URLOpener::shared()->openURL(url);
}

void RevealInFinderHiddensAlertWC::suppressionButtonPressed()
{
    // Unticking writes nothing: the setting comes back only by hand.
    if (m_suppressionButton && m_suppressionButton->isChecked())
        NSUserDefaultsSettings::setShowRevealInFinderHiddensAlert(false);
}
