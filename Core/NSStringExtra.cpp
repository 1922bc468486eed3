#include "Core/NSStringExtra.h"

bool NSStringExtra::hasCaseInsensitiveSuffix(const QString& string, const QString& suffix)
{
    if (suffix.isEmpty())
        return false;
    return string.endsWith(suffix, Qt::CaseInsensitive);
}

QString NSStringExtra::stringByReplacingFirstOccuranceOfString(
    const QString& string, const QString& target, const QString& replacement)
{
    if (target.isEmpty())
        return string;
    const qsizetype index = string.indexOf(target, 0, Qt::CaseSensitive);
    if (index < 0)
        return string;
    QString result = string;
    result.replace(index, target.size(), replacement);
    return result;
}

QString NSStringExtra::asString(const QVariant& object)
{
    if (object.typeId() != QMetaType::QString)
        return {};
    return object.toString();
}
