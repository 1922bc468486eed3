/*
 * Shows three side-by-side category areas, of which the selected one can be wide while the others
 * stay narrow, and moves between them with one animation. A click or a caller enters through
 * showType, which records the starting widths and the pending result and starts the animation.
 * Each tick passes its progress to the elements and to layoutContainers, and finishSwitch settles
 * the final state before it tells the delegate and then the caller. While m_isAnimating is set,
 * new requests are refused and resizes leave the layout to the next tick. Notifications refresh
 * the badges independently of this.
 */
#include "Views/CategorySwitch/CategorySwitch.h"

#include "Core/AppNotification.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Leftovers/ContentTrackerManager.h"
#include "Model/Leftovers/ItemsContentTrackingBehaviour.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AnimationDuration.h"
#include "Views/CategorySwitch/CategorySwitchElementContainer.h"
#include "Views/Controls/Styling/NSColorExtra.h"

#include <QVariantAnimation>

namespace {

// The passes over the elements, and the slots of the containers.
constexpr std::array<unsigned, 3> PassOrder { CategorySwitchApps, CategorySwitchExtensions, CategorySwitchRemains };
// Left to right on screen.
constexpr std::array<unsigned, 3> ScreenOrder { CategorySwitchApps, CategorySwitchRemains, CategorySwitchExtensions };

// Slots follow PassOrder, not the screen: CategorySwitchRemains is slot 2 though it stands second
// from the left. An unknown type gives PassOrder.size(), which containerOfType turns into null.
size_t slotOf(unsigned type)
{
    for (size_t slot = 0; slot < PassOrder.size(); ++slot) {
        if (PassOrder[slot] == type)
            return slot;
    }
    return PassOrder.size();
}

} // namespace

CategorySwitch::CategorySwitch(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(Height);
    // A child widget does not paint its palette's Window colour unless this is set.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, NSColorExtra::properColorWithRed(0.48627451f, 0.48627451f, 0.48627451f, 1));
    setPalette(palette);
    // Every slot must be filled before setNewestItems below, which finds elements by type and
    // skips a missing one without a word.
    for (size_t slot = 0; slot < PassOrder.size(); ++slot) {
        auto* area = new ViewWithClickHandler(this);
        area->setDelegate(this);
        m_containers[slot] = std::make_unique<CategorySwitchElementContainer>(area);
        m_containers[slot]->setElementController(CategorySwitchElement::elementWithType(PassOrder[slot]));
    }
    // What an open category shows counts as seen: it is saved as such and
    // its count cleared.
    setNewestItems(
        CategorySwitchRemains, [] { return AppsListManager::GetInstance()->getLeftovers()->countOfNewestItems(); },
        [] {
            ContentTrackerManager::sharedInstance().remainsContentInfo()->saveContent();
            AppsListManager::GetInstance()->getLeftovers()->resetCountOfNewestItems();
        });
    setNewestItems(
        CategorySwitchExtensions,
        [] { return int64_t(ExtManager::sharedManager()->extGroups()->countOfNewestItems()); },
        [] {
            ContentTrackerManager::sharedInstance().extensionsContentInfo()->saveContent();
            ExtManager::sharedManager()->extGroups()->resetCountOfNewestItems();
        });

    // All three observers share one token, so the destructor drops them with a single call.
    auto& center = Platform::NotificationCenter::defaultCenter();
    center.addObserver(
        m_observerToken, AppNotification::ScanFinishedNotificationName(), [this](const Platform::Notification&) {
            updateExtensionsBadge();
            updateRemainsBadge();
        });
    center.addObserver(m_observerToken, AppNotification::NewestExtensionsCountChangedNotificationName(),
        [this](const Platform::Notification&) { updateExtensionsBadge(); });
    center.addObserver(m_observerToken, AppNotification::NewestRemainsCountChangedNotificationName(),
        [this](const Platform::Notification&) { updateRemainsBadge(); });
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double progress = value.toDouble();
        for (const auto& container : m_containers)
            container->elementController()->animateSelectionChange(progress);
        layoutContainers(progress);
    });
    connect(m_animation, &QVariantAnimation::finished, this, &CategorySwitch::finishSwitch);
    layoutContainers(1.0);
}

CategorySwitch::~CategorySwitch()
{
    // The observers and the animation call back into this object, so both are silenced before the
    // members go. Stopping midway emits no finished signal, so a waiting completion is not called.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    m_animation->stop();
}

// A request during a running switch is not queued: its completion gets false at once and the
// running switch goes on.
void CategorySwitch::showType(unsigned type, bool animated, std::function<void(bool)> completion)
{
    if (m_isAnimating) {
        if (completion)
            completion(false);
        return;
    }
    m_isAnimating = true;
    // Taken before the selection changes, so that the animation starts from the widths on screen.
    for (size_t slot = 0; slot < m_containers.size(); ++slot)
        m_startWidths[slot] = m_containers[slot]->view()->width();
    for (const auto& container : m_containers) {
        CategorySwitchElement* element = container->elementController();
        element->setSelected(element->type() == type);
        element->prepareSelectionChange();
    }
    // Stored before start(), because a zero-length animation can reach finishSwitch from inside
    // that call.
    m_pendingType = type;
    m_pendingCompletion = std::move(completion);
    m_animation->stop();
    m_animation->setDuration(animated ? Platform::AnimationDuration::milliseconds(animationDuration) : 0);
    m_animation->start();
}

void CategorySwitch::finishSwitch()
{
    // Type and completion are moved to locals because a callback below may call showType, which
    // overwrites the pending members.
    const unsigned type = m_pendingType;
    const std::function<void(bool)> completion = std::move(m_pendingCompletion);
    m_pendingCompletion = nullptr;
    for (const auto& container : m_containers) {
        container->elementController()->animateSelectionChange(1.0);
        container->elementController()->finishSelectionChange();
    }
    layoutContainers(1.0);
    // Cleared before the callbacks, so that a switch they request is accepted.
    m_isAnimating = false;
    if (m_delegate)
        m_delegate->onCategorySwitch(this, type);
    if (completion)
        completion(true);
}

QWidget* CategorySwitch::switchElementContainerViewFor(unsigned type) const
{
    const CategorySwitchElementContainer* container = containerOfType(type);
    return container ? container->view() : nullptr;
}

CategorySwitchElement* CategorySwitch::elementOfType(unsigned type) const
{
    const CategorySwitchElementContainer* container = containerOfType(type);
    return container ? container->elementController() : nullptr;
}

void CategorySwitch::setNewestItems(
    unsigned type, CategorySwitchElement::CountSource count, CategorySwitchElement::SeenMarker markSeen)
{
    if (CategorySwitchElement* element = elementOfType(type))
        element->setNewestItems(std::move(count), std::move(markSeen));
}

void CategorySwitch::updateExtensionsBadge()
{
    // Needs no null check, as the constructor gives each type in PassOrder a container.
    elementOfType(CategorySwitchExtensions)->updateBadge();
}

void CategorySwitch::updateRemainsBadge()
{
    elementOfType(CategorySwitchRemains)->updateBadge();
}

void CategorySwitch::viewClicked(ViewWithClickHandler* view)
{
    for (const auto& container : m_containers) {
        if (container->view() == view) {
            showType(container->elementController()->type(), true, {});
            return;
        }
    }
}

void CategorySwitch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // During a switch the next tick reads the new width itself; a full layout here would jump to
    // the final widths.
    if (!m_isAnimating)
        layoutContainers(1.0);
}

void CategorySwitch::layoutContainers(double progress)
{
    // The narrow areas keep their width; the wide one takes what is left.
    int narrowCount = 0;
    for (const auto& container : m_containers)
        narrowCount += container->isWidthConstraintActive() ? 1 : 0;
    // With a narrow width of 50, a 600 wide strip with two narrow areas leaves 500 for the third.
    // Three narrow areas would divide by zero, hence the other branch.
    const double wide = narrowCount < 3
        ? (width() - CategorySwitchElementContainer::NarrowWidth * narrowCount) / double(3 - narrowCount)
        : CategorySwitchElementContainer::NarrowWidth;
    double x = 0;
    for (unsigned type : ScreenOrder) {
        const size_t slot = slotOf(type);
        CategorySwitchElementContainer& container = *m_containers[slot];
        const double target = container.isWidthConstraintActive() ? container.widthConstraint() : wide;
        // Outside a switch start equals target, so progress has no effect. Going from 50 to 500,
        // progress 0.5 gives 275.
        const double start = m_isAnimating ? m_startWidths[slot] : target;
        const double areaWidth = start + (target - start) * progress;
        // Both edges are rounded, not the width, so neighbours meet without gaps: three areas of
        // 33.4 get edges 0, 33, 67 and 100.
        const QRect frame(int(std::round(x)), 0, int(std::round(x + areaWidth)) - int(std::round(x)), height());
        container.view()->setGeometry(frame);
        container.elementController()->setGeometry(container.view()->rect());
        x += areaWidth;
    }
}

CategorySwitchElementContainer* CategorySwitch::containerOfType(unsigned type) const
{
    const size_t slot = slotOf(type);
    return slot < m_containers.size() ? m_containers[slot].get() : nullptr;
}
