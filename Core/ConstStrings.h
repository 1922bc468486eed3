#pragma once

#include <QString>

// Fixed texts shared by several views.
class ConstStrings {
public:
    static QString reportFileName();
    static QString unknownOrDidNotCountableSize();
    // Titles of menus that are never shown.
    static QString undisplayableSortMenuTitle();
    static QString undisplayableFilterMenuTitle();
};
