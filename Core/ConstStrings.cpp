/*
 * Returns fixed, untranslated texts from static functions; each call builds its QString from a
 * literal, without shared state.
 */
#include "Core/ConstStrings.h"

QString ConstStrings::reportFileName()
{
    return QStringLiteral("report");
}

QString ConstStrings::unknownOrDidNotCountableSize()
{
    return QStringLiteral("--");
}

QString ConstStrings::undisplayableSortMenuTitle()
{
    return QStringLiteral("Sort");
}

QString ConstStrings::undisplayableFilterMenuTitle()
{
    return QStringLiteral("Filter");
}
