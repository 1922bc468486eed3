#pragma once

#include <functional>

class CategorySwitchInterface;
class QWidget;

// The category chosen in the category switch; the same numbers as the
// applications screen's state.
enum CategorySwitchElementType : unsigned {
    CategorySwitchApps = 0,
    CategorySwitchRemains = 1,
    CategorySwitchExtensions = 2,
};

// Told once a switch to a category has completed, before its completion.
class CategorySwitchDelegate {
public:
    virtual ~CategorySwitchDelegate() = default;
    virtual void onCategorySwitch(CategorySwitchInterface* categorySwitch, unsigned selectedType) = 0;
};

// What the other views see of the category switch above the applications
// list: 0 Applications, 1 Remains, 2 Extensions.
class CategorySwitchInterface {
public:
    virtual ~CategorySwitchInterface() = default;
    virtual CategorySwitchDelegate* delegate() const = 0;
    // Held weakly: the delegate clears itself when it goes.
    virtual void setDelegate(CategorySwitchDelegate* delegate) = 0;
    virtual QWidget* view() const = 0;
    virtual bool isAnimating() const = 0;
    // Selects a category; the completion learns whether the switch
    // completed (false: refused while the view is not loaded or another
    // switch runs).
    virtual void showType(unsigned type, bool animated, std::function<void(bool)> completion) = 0;
    // The area of a category, for the guided tour; none before the view is
    // loaded.
    virtual QWidget* switchElementContainerViewFor(unsigned type) const = 0;
};
