/*
 * Draws one category of the switch from labels placed by hand: an icon, a second icon above it
 * that fades in during a switch, a title and a badge. A selection change reads m_selected, so that
 * is set first; prepareSelectionChange then loads the upper icon, animateSelectionChange turns
 * progress into opacities, and finishSelectionChange hands the new icon to the lower label. The
 * element never sets its area's width itself: it only flags the container, so those calls do
 * nothing until setContainer has run. Badge counts come from the callbacks given to
 * setNewestItems.
 */
#include "Views/CategorySwitch/CategorySwitchElement.h"

#include "Platform/UI/Image.h"
#include "Views/CategorySwitch/CategorySwitchElementContainer.h"
#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Texts/AppsListLocalizable.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLocale>

namespace {

constexpr int IconSide = 24;
constexpr int BadgeHeight = 15;

void setWhiteText(QLabel& label)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label.setPalette(palette);
}

QString badgeNumber(int64_t count)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(qlonglong(count));
}

} // namespace

std::unique_ptr<CategorySwitchElement> CategorySwitchElement::elementWithType(unsigned type)
{
    return std::make_unique<CategorySwitchElement>(type);
}

CategorySwitchElement::CategorySwitchElement(unsigned type)
    : m_type(type)
    , m_displaySettings(CategorySwitchElementDisplaySettings::settingsForType(type))
    , m_contentContainer(new QWidget(this))
    , m_icon(new QLabel(m_contentContainer))
    , m_iconImageViewForAnimation(new QLabel(m_contentContainer))
    , m_animationOpacity(new QGraphicsOpacityEffect(m_iconImageViewForAnimation))
    , m_labelOpacity(nullptr)
    , m_label(new QLabel(m_contentContainer))
    , m_badgeBackground(new QLabel(m_contentContainer))
    , m_badgeText(new QLabel(m_contentContainer))
{
    // Created here and not in the initialiser list: m_labelOpacity is declared before m_label, so
    // the label it belongs to would not exist yet.
    m_labelOpacity = new QGraphicsOpacityEffect(m_label);
    m_label->setGraphicsEffect(m_labelOpacity);
    m_label->setFont(FontsFactory::fontWithName(FontName::helveticaNeueMedium, 14));
    setWhiteText(*m_label);
    m_badgeText->setFont(FontsFactory::fontWithName(FontName::helveticaNeueBold, 9));
    m_badgeText->setAlignment(Qt::AlignCenter);
    setWhiteText(*m_badgeText);
    m_badgeBackground->setScaledContents(true);

    m_badgeBackground->hide();
    m_badgeText->hide();
    // 24 + 2 * 23 = 70, equal to the container's NarrowWidth, so the icon sits centred in a narrow
    // area. A change to the icon side or the leading has to keep the two in step.
    m_onlyIconWidth = IconSide + 2 * m_iconLeading;
    m_iconImageViewForAnimation->setGraphicsEffect(m_animationOpacity);
    m_animationOpacity->setOpacity(0);
    applyDisplaySettings();
    showOnlyIcon();
}

CategorySwitchElement::~CategorySwitchElement() = default;

// Runs applyDisplaySettings again because the constructor's call came before there was an area to
// colour.
void CategorySwitchElement::setContainer(CategorySwitchElementContainer* container)
{
    m_container = container;
    applyDisplaySettings();
}

void CategorySwitchElement::setNewestItems(CountSource count, SeenMarker markSeen)
{
    m_newestCount = std::move(count);
    m_markSeen = std::move(markSeen);
}

void CategorySwitchElement::applyDisplaySettings()
{
    // Puts back the unselected icon whatever m_selected says; a selected one returns with the next
    // finishSelectionChange.
    showIcon(*m_icon, m_displaySettings.iconName);
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_icon, m_displaySettings.accessibilityIdentifier);
    m_label->setText(m_displaySettings.name);
    m_contentContainer->setToolTip(m_displaySettings.tooltip.value_or(QString()));
    // Icon, title and tooltip are set even without a container; only the area's colour and narrow
    // width have to wait for one.
    if (!m_container || !m_container->view())
        return;
    QWidget* area = m_container->view();
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, m_displaySettings.bgColor.toQColor());
    area->setPalette(palette);
    // A plain child widget does not paint its palette's Window colour unless this is on.
    area->setAutoFillBackground(true);
    m_container->setWidthConstraint(CategorySwitchElementContainer::NarrowWidth);
}

void CategorySwitchElement::showOnlyIcon()
{
    if (!m_container)
        return;
    m_showsText = false;
    m_container->setWidthConstraintActive(true);
}

void CategorySwitchElement::showIconAndText()
{
    if (!m_container)
        return;
    m_showsText = true;
    m_container->setWidthConstraintActive(false);
}

int64_t CategorySwitchElement::newestItemsCount() const
{
    // Applications never has a badge, even if a count source was set for it; a category without a
    // source counts as 0.
    if (m_type == CategorySwitchApps || !m_newestCount)
        return 0;
    return m_newestCount();
}

void CategorySwitchElement::updateBadge()
{
    // While the category is open its new items count as seen at once.
    if (m_selected && m_type != CategorySwitchApps && m_markSeen)
        m_markSeen();
    // Read after the marker has run, so the badge reflects what marking changed.
    const int64_t count = newestItemsCount();
    if (count < 1) {
        m_badgeBackground->hide();
        m_badgeText->hide();
        return;
    }
    // A count of 7 gives the 15-point image and "7", 42 gives the 22-point image and "42", and 250
    // keeps the 22-point image but shows the "more than" text built from 99.
    const bool oneDigit = count < 10;
    const Platform::Image image = Platform::Image::named(
        oneDigit ? QStringLiteral("Remains_Badge_1digit") : QStringLiteral("Remains_Badge_2digits"));
    m_badgeBackgroundWidth = oneDigit ? 15 : 22;
    m_badgeBackground->setPixmap(image.pixmap(QSizeF(m_badgeBackgroundWidth, BadgeHeight), 2.0));
    m_badgeText->setText(count >= 100 ? AppsListLocalizable::badgeMoreThanValue(badgeNumber(99)) : badgeNumber(count));
    m_badgeBackground->show();
    m_badgeText->show();
    // The badge's width can change without a resize event, so the layout is run by hand.
    layoutSubviews();
}

// Expects the new selection in m_selected. Only a newly selected element refreshes its badge here;
// a deselected one keeps the badge it had.
void CategorySwitchElement::prepareSelectionChange()
{
    if (m_selected) {
        updateBadge();
        showIconAndText();
    } else {
        showOnlyIcon();
    }
    // The target icon is loaded fully transparent, so the fade starts from the old icon still
    // showing below.
    showIcon(*m_iconImageViewForAnimation, m_displaySettings.iconForSelected(m_selected));
    m_animationOpacity->setOpacity(0);
}

void CategorySwitchElement::animateSelectionChange(double progress)
{
    // A deselected element loses its title at the first step, while a selected one fades it in
    // with progress.
    m_label->setHidden(!m_selected);
    m_labelOpacity->setEnabled(true);
    m_labelOpacity->setOpacity(m_selected ? progress : 1.0);
    m_animationOpacity->setOpacity(progress);
}

void CategorySwitchElement::finishSelectionChange()
{
    const auto name = m_displaySettings.iconForSelected(m_selected);
    // If the image cannot be found, the old icon stays instead of being replaced by an empty one.
    if (name && !Platform::Image::named(*name).isNull())
        showIcon(*m_icon, name);
    m_animationOpacity->setOpacity(0);
    m_labelOpacity->setOpacity(1.0);
    // At rest the title draws without the effect: an effect left on is not
    // drawn when a window renders itself as a whole.
    m_labelOpacity->setEnabled(false);
}

void CategorySwitchElement::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void CategorySwitchElement::layoutSubviews()
{
    m_contentContainer->setGeometry(rect());
    // At a height of 59, iconTop is 17 and the icon covers x 23 to 46. QRect::right() is the last
    // pixel inside, 46, so the label starts at 56 and the badge at (40, 11), overlapping the
    // icon's upper right corner.
    const int iconTop = (height() - IconSide) / 2;
    const QRect iconFrame(int(m_iconLeading), iconTop, IconSide, IconSide);
    m_icon->setGeometry(iconFrame);
    m_iconImageViewForAnimation->setGeometry(iconFrame);
    const int labelLeft = iconFrame.right() + 10;
    // A narrow area can leave less than nothing for the title, hence the lower bound of 0.
    m_label->setGeometry(labelLeft, 0, std::max(width() - labelLeft - 8, 0), height());
    const QRect badge(iconFrame.right() - 6, iconTop - 6, int(m_badgeBackgroundWidth), BadgeHeight);
    m_badgeBackground->setGeometry(badge);
    m_badgeText->setGeometry(badge);
    // The order matters: the background goes above both icons, then the number above the
    // background.
    m_badgeBackground->raise();
    m_badgeText->raise();
}

void CategorySwitchElement::showIcon(QLabel& view, const std::optional<QString>& name)
{
    // Only the lower icon is recorded, not the one used for fading. The name is stored even when
    // no image is found and the label is cleared.
    if (&view == m_icon)
        m_shownIconName = name.value_or(QString());
    const Platform::Image image = name ? Platform::Image::named(*name) : Platform::Image();
    view.setPixmap(image.isNull() ? QPixmap() : image.pixmap(QSizeF(IconSide, IconSide), 2.0));
}
