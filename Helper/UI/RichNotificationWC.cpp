/*
 * Gathers applications that arrive in the Trash into one round and offers their removal together.
 * showNotificationForApp starts the check for other copies; if that allows it, takeInAllowedApp
 * records the bundle, creates or extends the SimpleRemainsInfo for its identifier and shows the
 * panel. Sizes arrive later through the Listener, which has the text built again from the current
 * state. A round ends in hideNotification, after a button, the help or a loss of focus, and the
 * collected entries are cleared there, so they must be read out before it.
 */
#include "Helper/UI/RichNotificationWC.h"

#include "Core/Consts.h"
#include "Core/NSStringFileSize.h"
#include "Helper/NotificationsManager.h"
#include "Helper/UI/GrayTextButton.h"
#include "Helper/UI/RichNotificationView.h"
#include "Helper/UI/RichNotificationWindow.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/Clock.h"
#include "Platform/UI/Image.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Texts/RichNotificationWCLocalizable.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTextDocument>

namespace Helper {

namespace {

// When the panel shows, for the log (and the benchmark that reads it).
Q_LOGGING_CATEGORY(lcPanel, "brisko.helper.panel", QtWarningMsg)

constexpr int kWidth = 392;
constexpr int kHeight = 138;
constexpr int kMargin = 16;
constexpr int kHelpSize = 18;
constexpr int kButtonHeight = 28;

Platform::Color rgb(int red, int green, int blue)
{
    return NSColorExtra::properColorWithRed(red / 255.f, green / 255.f, blue / 255.f, 1);
}

QString nameWithoutExtension(const QString& path)
{
    // The display name may come with or without its extension: "Foo.app" and "Foo" both give
    // "Foo".
    const QString shown = Platform::FileManager::defaultManager().displayNameAtPath(path);
    const QFileInfo info(shown);
    return info.suffix().isEmpty() ? shown : info.completeBaseName();
}

// The number and its unit stay on one line.
QString sizeText(uint64_t size)
{
    return NSStringFileSize::convertToStringFromFileSize(size).replace(QLatin1Char(' '), QChar(0x00A0));
}

} // namespace

// Stands between the size results and the panel. A SimpleRemainsInfo holds it weakly and it holds
// the panel through a QPointer, so a result that comes after the panel is gone does nothing.
class RichNotificationWC::Listener : public SimpleRemainsInfoListener {
public:
    explicit Listener(RichNotificationWC* owner)
        : m_owner(owner)
    {
    }
    void onSimpleRemainsInfoChanged(const std::shared_ptr<SimpleRemainsInfo>& info) override
    {
        // The reporting object may belong to a round that has already ended. updateText sums only
        // the current entries, so such a size is not shown.
        if (info && m_owner)
            m_owner->updateText();
    }

private:
    QPointer<RichNotificationWC> m_owner;
};

std::unique_ptr<RichNotificationWC> RichNotificationWC::create()
{
    return std::unique_ptr<RichNotificationWC>(new RichNotificationWC);
}

RichNotificationWC::RichNotificationWC()
    : m_listener(std::make_shared<Listener>(this))
{
}

RichNotificationWC::~RichNotificationWC()
{
    // The window is created without a parent, so it is deleted here, and its labels and buttons go
    // with it. There is none if the panel was never shown.
    delete m_window;
}

std::shared_ptr<MarkupTextBridge> RichNotificationWC::generateDefaultMarkup()
{
    auto markup = std::make_shared<MarkupTextBridge>();
    const QString all = MarkupTextBridge::DefaultTag();
    markup->setDefaultParagraphStyleWithAlignment(Platform::TextAlignment::Left, all);
    markup->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 13), all);
    markup->setForegroundColor(rgb(76, 78, 84), all);
    const QString bold = QStringLiteral("b");
    markup->setFont(FontsFactory::fontWithName(FontName::helveticaNeueMedium, 13), bold);
    markup->setForegroundColor(rgb(51, 106, 187), bold);
    return markup;
}

void RichNotificationWC::windowDidLoad()
{
    m_window = new RichNotificationWindow;
    m_window->setFixedSize(kWidth, kHeight);
    m_window->setOnResignKey([this] { windowDidResignKey(); });
    // Must be set before the subtitle label exists and updateText runs below, because updateText
    // uses the markup as soon as it finds the label.
    m_markup = generateDefaultMarkup();
    // The texts and buttons lie on the content view, inside the frame.
    QWidget* content = m_window->contentView();

    m_pTitleLabel = new QLabel(content);
    m_pTitleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_pTitleLabel->setTextFormat(Qt::PlainText);
    m_pTitleLabel->setFont(FontsFactory::fontWithName(FontName::helveticaNeueMedium, 14));
    QPalette palette = m_pTitleLabel->palette();
    palette.setColor(QPalette::WindowText, rgb(76, 78, 84).toQColor());
    m_pTitleLabel->setPalette(palette);
    // The width is 392 - 32 - 18 - 8 = 334, so the title ends at 350, which leaves 8 before the
    // help button at 358.
    m_pTitleLabel->setGeometry(kMargin, 12, kWidth - 2 * kMargin - kHelpSize - 8, 22);

    m_pSubtitleLabel = new QLabel(content);
    m_pSubtitleLabel->setObjectName(QStringLiteral("subtitleLabel"));
    m_pSubtitleLabel->setWordWrap(true);
    m_pSubtitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pSubtitleLabel->setGeometry(kMargin, 40, kWidth - 2 * kMargin, 50);
    updateText();

    m_pHelpButton = new Platform::Button(content);
    m_pHelpButton->setObjectName(QStringLiteral("helpButton"));
    m_pHelpButton->setFlat(true);
    m_pHelpButton->setCursor(Qt::PointingHandCursor);
    m_pHelpButton->setImage(Platform::Image::named(QStringLiteral("btn_help_Brisko")));
    m_pHelpButton->setAlternateImage(Platform::Image::named(QStringLiteral("btn_help_Brisko_click")));
    m_pHelpButton->setImagePosition(Platform::Button::ImagePosition::ImageOnly);
    m_pHelpButton->setGeometry(kWidth - kMargin - kHelpSize, 14, kHelpSize, kHelpSize);

    auto* close = new GrayTextButton(content);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setTitle(RichNotificationWCLocalizable::closeButtonTitle());
    m_closeButton = close;
    auto* complete = new CustomFirstButtonInHelperMessage(content);
    complete->awakeFromNib();
    complete->setObjectName(QStringLiteral("completeUninstallButton"));
    complete->setTitle(RichNotificationWCLocalizable::completeUninstallButtonTitle());
    m_completeUninstallButton = complete;
    // Measured after the titles are set, since the size hints depend on them; a long title widens
    // its button to the left. At the least widths of 150 and 80 the buttons start at x = 226 and x
    // = 136. Their top is 138 - 16 - 28 = 94, just below the subtitle, which ends at 90.
    const int completeWidth = qMax(150, complete->sizeHint().width() + 24);
    const int closeWidth = qMax(80, close->sizeHint().width() + 24);
    const int buttonsTop = kHeight - kMargin - kButtonHeight;
    complete->setGeometry(kWidth - kMargin - completeWidth, buttonsTop, completeWidth, kButtonHeight);
    close->setGeometry(kWidth - kMargin - completeWidth - 10 - closeWidth, buttonsTop, closeWidth, kButtonHeight);

    m_pTitleLabel->setText(RichNotificationWCLocalizable::titleWithAppName(Consts::GetInstance().getMainAppName()));
    connect(m_pHelpButton, &QAbstractButton::clicked, this, &RichNotificationWC::onShowHelp);
    connect(close, &QAbstractButton::clicked, this, &RichNotificationWC::onNotificationClose);
    connect(complete, &QAbstractButton::clicked, this, &RichNotificationWC::onSelectCompleteUninstall);
}

void RichNotificationWC::showNotificationForApp(const std::shared_ptr<Platform::Bundle>& bundle)
{
    if (!bundle)
        return;
    // The check answers later on the main queue, when the panel may already be destroyed. The
    // block holds a bare this, so it tests this weak pointer before using it.
    std::weak_ptr<int> alive = m_alive;
    SimpleRemainsInfo::calculateIsCanShowNotificationForBundleWithID(bundle->bundleIdentifier(), [this, alive, bundle] {
        if (alive.lock())
            takeInAllowedApp(bundle);
    });
}

std::shared_ptr<SimpleRemainsInfo> RichNotificationWC::remainsInfoFor(const QString& bundleId) const
{
    for (const auto& [identifier, info] : m_arrRemoveInfo) {
        if (identifier == bundleId)
            return info;
    }
    return nullptr;
}

void RichNotificationWC::takeInAllowedApp(const std::shared_ptr<Platform::Bundle>& bundle)
{
    const QString path = bundle->bundlePath();
    // A path reported twice in one round is taken once; otherwise the count of other applications
    // would rise for the same item.
    for (const auto& [known, app] : m_arrRemovedApps) {
        if (known == path)
            return;
    }
    m_arrRemovedApps.emplace_back(path, bundle);
    // The first application of a round gives the name and the date, and later ones only raise the
    // count: Foo, Bar and Baz in turn give the name "Foo" and a count of 2.
    if (m_bIsActive) {
        ++m_nOtheAppCount;
    } else {
        m_bIsActive = true;
        m_pShowDate = Platform::Clock::shared()->now();
        m_sMainAppName = nameWithoutExtension(path);
        m_nOtheAppCount = 0;
    }
    updateText();
    // One entry for each identifier: a second bundle of the same application joins the existing
    // entry, so the shared leftovers are neither listed nor measured twice. The identifier is not
    // empty here, as the check never calls back for an empty one.
    if (const auto info = remainsInfoFor(bundle->bundleIdentifier()))
        info->addBundle(bundle);
    else
        m_arrRemoveInfo.emplace_back(bundle->bundleIdentifier(), SimpleRemainsInfo::initWithBundle(bundle, m_listener));
    showNotification();
}

QPoint RichNotificationWC::originOnScreen(const QRect& screenFrame, const QSize& windowSize)
{
    // Places the window at the top right. On a screen that starts at x = 0 and is 1440 wide, a
    // window 392 wide gets x = 1048 - RightMargin. The screen's own origin is added, as it need
    // not be 0.
    return { screenFrame.x() + screenFrame.width() - windowSize.width() - RightMargin, screenFrame.y() + TopMargin };
}

void RichNotificationWC::showNotification()
{
    // The window is built at the first show and kept for later rounds, so its widgets are made
    // once.
    if (!m_window)
        windowDidLoad();
    updateText();
    // Made transparent before show, so the window does not flash at full strength ahead of the
    // fade. Another application in the same round runs the fade again.
    m_window->setWindowOpacity(0);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_window->move(originOnScreen(screen->geometry(), m_window->size()));
    m_window->show();
    auto* fade = new QPropertyAnimation(m_window, "windowOpacity", m_window);
    fade->setDuration(Platform::AnimationDuration::milliseconds(FadeInDuration));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    QPointer<RichNotificationWindow> window = m_window;
    connect(fade, &QPropertyAnimation::finished, m_window, [window] {
        if (window)
            window->update();
    });
    // The animation deletes itself when it stops; as a child of the window it also goes if the
    // window is deleted first.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    m_window->raise();
    m_window->activateWindow();
    qCInfo(lcPanel) << "panel shown";
}

void RichNotificationWC::hideNotification()
{
    // Cleared before updateText, which then empties the label. With the known paths gone too, a
    // bundle reported again can start a new round. A second call in a row changes nothing further.
    m_bIsActive = false;
    m_arrRemoveInfo.clear();
    m_arrRemovedApps.clear();
    updateText();
    if (m_window)
        m_window->hide();
}

uint64_t RichNotificationWC::totalSize() const
{
    uint64_t total = 0;
    // No entry is null, because initWithBundle returns null only without a bundle and
    // takeInAllowedApp has one. The sum covers what has been measured so far and rises with
    // further results.
    for (const auto& entry : m_arrRemoveInfo)
        total += entry.second->getTotalSize();
    return total;
}

QString RichNotificationWC::descriptionMarkup() const
{
    if (!m_bIsActive)
        return {};
    return RichNotificationWCLocalizable::descriptionWithAppName(MarkupTextBridge::prepareString(m_sMainAppName),
        MarkupTextBridge::prepareString(sizeText(totalSize())), m_nOtheAppCount, false);
}

void RichNotificationWC::updateText()
{
    // The first application of all calls this before the window is built, when there is no label
    // to fill; showNotification calls it again afterwards.
    if (!m_pSubtitleLabel)
        return;
    QTextDocument document;
    // The markup is laid into a document and handed on as HTML, the form that a label in rich text
    // mode shows.
    m_markup->convertString(descriptionMarkup()).fillDocument(document);
    m_pSubtitleLabel->setTextFormat(Qt::RichText);
    m_pSubtitleLabel->setText(m_bIsActive ? document.toHtml() : QString());
}

void RichNotificationWC::windowDidResignKey()
{
    // A loss of focus soon after the show is passed over, so the panel does not vanish as it
    // appears. The time runs from the first application of the round; later ones do not renew it.
    if (Platform::Clock::shared()->now() - m_pShowDate > FocusGraceTime)
        hideNotification();
}

void RichNotificationWC::onShowHelp()
{
    Platform::URLOpener::shared()->openURL(Consts::GetInstance().getCustomNotificationHelpURL());
    hideNotification();
}

void RichNotificationWC::onNotificationClose()
{
    hideNotification();
}

std::vector<std::shared_ptr<PathForRemove>> RichNotificationWC::collectedPaths() const
{
    std::vector<std::shared_ptr<PathForRemove>> paths;
    // Entries come in the order in which their identifiers arrived, each with its bundles ahead of
    // its leftovers.
    for (const auto& entry : m_arrRemoveInfo)
        entry.second->addRemoveObjectPathsToArray(paths);
    return paths;
}

void RichNotificationWC::onSelectCompleteUninstall()
{
    // The paths are collected and handed over before hideNotification, which clears the entries
    // they come from; the other way round the list would be empty and nothing would be sent.
    NotificationsManager::GetInstance().removeFilePaths(collectedPaths());
    hideNotification();
}

} // namespace Helper
