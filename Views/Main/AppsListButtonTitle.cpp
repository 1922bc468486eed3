/*
 * Gives a styled button its title through its own setter, and other buttons the text from
 * LiteralTitle::forQt().
 */
#include "Views/Main/AppsListButtonTitle.h"

#include "Platform/UI/LiteralTitle.h"
#include "Platform/UI/Widgets/Button.h"

#include <QAbstractButton>

void AppsListButtonTitle::setTitle(QAbstractButton& button, const QString& title)
{
    if (auto* styled = qobject_cast<Platform::Button*>(&button))
        styled->setTitle(title);
    else
        button.setText(Platform::LiteralTitle::forQt(title));
}
