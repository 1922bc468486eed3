#include "Core/NSDateLogFactory.h"

QString NSDateLogFactory::dateToString(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    // Qt spells the zone abbreviation "t".
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss t"));
}
