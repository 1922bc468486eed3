#pragma once

class QAbstractButton;
class QString;

// The titles of the list's sort and filter buttons: a styled button redraws
// its marked-up title and asks for a new size only through its own title
// setter, which a plain setText() passes by.
class AppsListButtonTitle {
public:
    static void setTitle(QAbstractButton& button, const QString& title);
};
