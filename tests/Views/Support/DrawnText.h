#pragma once

#include <QString>

namespace ViewsTestSupport {

// The text as Qt draws a menu item's or a button's title: "&&" shows one
// "&", any other "&" marks the next character as the keyboard mnemonic and
// is not drawn.
inline QString drawnText(const QString& title)
{
    QString shown;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i) == QLatin1Char('&') && ++i == title.size())
            break;
        shown += title.at(i);
    }
    return shown;
}

} // namespace ViewsTestSupport
