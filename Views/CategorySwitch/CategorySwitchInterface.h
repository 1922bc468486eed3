#pragma once

#include <functional>

class QWidget;

// What the other views see of the category switch above the applications
// list: 0 Applications, 1 Remains, 2 Extensions.
class CategorySwitchInterface {
public:
    virtual ~CategorySwitchInterface() = default;
    virtual QWidget* view() const = 0;
    virtual bool isAnimating() const = 0;
    virtual void showType(unsigned type, bool animated, std::function<void(bool)> completion) = 0;
};
