/*
 * Decodes the JSON configuration into entries keyed by application name, and picks stage entries
 * and display names out of them. fromJSON() walks the "config" object and passes each entry
 * through readEntry(), readStage() and readList(); a false from one of them rejects the whole
 * document. stageInfo() and displayName() work on the decoded entries alone.
 */
#include "Model/Leftovers/AutoSelectByDmgConfigData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// A value that stands for nothing.
bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

// False when the value is neither absent nor an array of strings.
bool readList(const QJsonValue& value, std::optional<QStringList>& list)
{
    // Absence is no failure and leaves the list unset, which stays distinct from an empty array:
    // that one sets an empty list.
    if (isAbsent(value))
        return true;
    if (!value.isArray())
        return false;
    QStringList texts;
    for (const QJsonValue& element : value.toArray()) {
        // Checked first because toString() would quietly turn a number into a null string.
        if (!element.isString())
            return false;
        texts << element.toString();
    }
    list = texts;
    return true;
}

bool readStage(const QJsonValue& value, std::optional<SelectionStageInfo>& stage)
{
    if (isAbsent(value))
        return true;
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    // Filled aside and stored only once both lists are read, so a failure leaves the stage unset.
    SelectionStageInfo read;
    if (!readList(object.value(QStringLiteral("n")), read.n) || !readList(object.value(QStringLiteral("b")), read.b))
        return false;
    stage = read;
    return true;
}

bool readEntry(const QJsonObject& object, SelectionInfo& entry)
{
    return readStage(object.value(QStringLiteral("c")), entry.c)
        && readStage(object.value(QStringLiteral("a")), entry.a)
        && readStage(object.value(QStringLiteral("e")), entry.e)
        && readStage(object.value(QStringLiteral("r")), entry.r);
}

std::optional<QString> firstOf(const std::optional<SelectionStageInfo>& stage, bool names)
{
    if (!stage)
        return std::nullopt;
    const std::optional<QStringList>& list = names ? stage->n : stage->b;
    if (!list || list->isEmpty())
        return std::nullopt;
    return list->first();
}

} // namespace

std::optional<SelectionStageInfo> SelectionInfo::stageInfo(AutoSelectByDmgStage stage) const
{
    const std::optional<SelectionStageInfo>& own = stage == AutoSelectByDmgStage::apps ? a
        : stage == AutoSelectByDmgStage::extensions                                    ? e
                                                                                       : r;
    // A present but empty entry still wins: with "a" as {} and c.n as ["foo"], the apps stage gets
    // no names at all.
    return own ? own : c;
}

std::optional<QString> SelectionInfo::displayName() const
{
    // Names of every stage go before identifiers of any: with c.b as ["com.x"] and r.n as ["Foo"],
    // the result is "Foo".
    for (const bool names : { true, false }) {
        for (const auto* stage : { &c, &a, &e, &r }) {
            if (auto found = firstOf(*stage, names))
                return found;
        }
    }
    return std::nullopt;
}

std::optional<AutoSelectByDmgConfigData> AutoSelectByDmgConfigData::fromJSON(const QByteArray& document)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonValue config = json.object().value(QStringLiteral("config"));
    if (!config.isObject())
        return std::nullopt;
    AutoSelectByDmgConfigData data;
    const QJsonObject entries = config.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (isAbsent(it.value()))
            continue;
        if (!it.value().isObject())
            return std::nullopt;
        SelectionInfo entry;
        if (!readEntry(it.value().toObject(), entry))
            return std::nullopt;
        data.config.insert(it.key(), entry);
    }
    // An empty "config" object is a success with an empty table, so a caller that falls back on
    // none does not do so here.
    return data;
}
