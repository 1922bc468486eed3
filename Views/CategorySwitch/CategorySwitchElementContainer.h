#pragma once

#include "Views/Controls/ViewWithClickHandler.h"

#include <QPointer>

#include <memory>

class CategorySwitchElement;

// One area of the category switch: the view that holds an element (its
// clicks go to the switch), the element, and the area's width while the
// element is narrow.
class CategorySwitchElementContainer {
public:
    static constexpr double NarrowWidth = 70;

    explicit CategorySwitchElementContainer(ViewWithClickHandler* view);
    ~CategorySwitchElementContainer();

    ViewWithClickHandler* view() const { return m_view; }
    CategorySwitchElement* elementController() const { return m_elementController.get(); }
    // Embeds the element: it fills the area and takes the area as its own.
    void setElementController(std::unique_ptr<CategorySwitchElement> element);

    // The narrow width; it holds while active.
    double widthConstraint() const { return m_widthConstraint; }
    void setWidthConstraint(double width) { m_widthConstraint = width; }
    bool isWidthConstraintActive() const { return m_widthConstraintActive; }
    void setWidthConstraintActive(bool active) { m_widthConstraintActive = active; }

private:
    QPointer<ViewWithClickHandler> m_view;
    std::unique_ptr<CategorySwitchElement> m_elementController;
    double m_widthConstraint = NarrowWidth;
    bool m_widthConstraintActive = true;
};
