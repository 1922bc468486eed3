#pragma once

#include "Views/CategorySwitch/CategorySwitchElement.h"
#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Controls/ViewWithClickHandler.h"

#include <QWidget>

#include <array>
#include <memory>

class CategorySwitchElementContainer;
class QVariantAnimation;

// The three-way switch above the applications list: Applications, Remains
// and Extensions. The selected category is wide and shows its icon and its
// name, the two others are narrow and show their icon only; Remains and
// Extensions carry a badge with the count of new items. A switch animates
// over 0.4 s, refuses further switches until it has completed and then
// tells the delegate. Main thread only.
class CategorySwitch : public QWidget, public CategorySwitchInterface, public ViewWithClickHandlerProtocol {
    Q_OBJECT
public:
    static constexpr double animationDuration = 0.4;
    static constexpr int Height = 59;

    explicit CategorySwitch(QWidget* parent = nullptr);
    ~CategorySwitch() override;

    // CategorySwitchInterface
    CategorySwitchDelegate* delegate() const override { return m_delegate; }
    void setDelegate(CategorySwitchDelegate* delegate) override { m_delegate = delegate; }
    QWidget* view() const override { return const_cast<CategorySwitch*>(this); }
    bool isAnimating() const override { return m_isAnimating; }
    void showType(unsigned type, bool animated, std::function<void(bool)> completion) override;
    QWidget* switchElementContainerViewFor(unsigned type) const override;

    // The elements in the order of every pass: apps, extensions, remains.
    CategorySwitchElement* elementOfType(unsigned type) const;
    // Where a category's count of new items comes from, and how its items
    // are taken as seen while it is open.
    void setNewestItems(
        unsigned type, CategorySwitchElement::CountSource count, CategorySwitchElement::SeenMarker markSeen);
    void updateExtensionsBadge();
    void updateRemainsBadge();

    // ViewWithClickHandlerProtocol
    void viewClicked(ViewWithClickHandler* view) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContainers(double progress);
    void finishSwitch();
    CategorySwitchElementContainer* containerOfType(unsigned type) const;

    // apps, extensions, remains
    std::array<std::unique_ptr<CategorySwitchElementContainer>, 3> m_containers;
    CategorySwitchDelegate* m_delegate = nullptr;
    QVariantAnimation* m_animation = nullptr;
    // Each area's width when the running switch began.
    std::array<double, 3> m_startWidths {};
    unsigned m_pendingType = CategorySwitchApps;
    std::function<void(bool)> m_pendingCompletion;
    bool m_isAnimating = false;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
