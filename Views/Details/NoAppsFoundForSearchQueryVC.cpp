#include "Views/Details/NoAppsFoundForSearchQueryVC.h"

#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/AppDependenciesLocalizable.h"

#include <QLabel>

NoAppsFoundForSearchQueryVC::NoAppsFoundForSearchQueryVC(QWidget* parent)
    : QWidget(parent)
    , m_textLabel(new QLabel(this))
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, MainWindowStyle::dependenciesBackgroundColor());
    setPalette(background);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(true);
    m_textLabel->setFont(MainWindowStyle::fontWithName(QStringLiteral("OpenSans"), 16));
}

void NoAppsFoundForSearchQueryVC::updateContent()
{
    const AppsListVC* list = m_controller ? m_controller->appsListVC() : nullptr;
    if (!list)
        return;
    const QString search = list->searchQuery();
    m_textLabel->setText(list->isLeftoversOnScreen()
            ? AppDependenciesLocalizable::noRemainsForSearchRequest(search)
            : AppDependenciesLocalizable::noApplicationsForSearchRequest(search));
}

void NoAppsFoundForSearchQueryVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_textLabel->setGeometry(40, 0, qMax(0, width() - 80), height());
}

void NoAppsFoundForSearchQueryVC::setController(ApplicationsVC* controller)
{
    m_controller = controller;
}
