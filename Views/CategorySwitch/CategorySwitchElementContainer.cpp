/*
 * Places an element in its area: the element learns its container, becomes a child of the view and
 * gets the view's whole rectangle.
 */
#include "Views/CategorySwitch/CategorySwitchElementContainer.h"

#include "Views/CategorySwitch/CategorySwitchElement.h"

CategorySwitchElementContainer::CategorySwitchElementContainer(ViewWithClickHandler* view)
    : m_view(view)
{
}

CategorySwitchElementContainer::~CategorySwitchElementContainer() = default;

void CategorySwitchElementContainer::setElementController(std::unique_ptr<CategorySwitchElement> element)
{
    if (m_elementController)
        m_elementController->setParent(nullptr);
    m_elementController = std::move(element);
    // Without a view the element is kept but not embedded.
    if (!m_elementController || !m_view)
        return;
    m_elementController->setContainer(this);
    m_elementController->setParent(m_view);
    m_elementController->setGeometry(m_view->rect());
    // QWidget::setParent hides the widget, so it has to be shown again.
    m_elementController->show();
}
