/*
 * Turns the first element of a rule array into its action code by table lookup.
 */
#include "Model/KnowledgeBase/CDValidationAction.h"

#include <QHash>
#include <QString>

CDValidationAction CDValidationActionWords::actionForRule(const QJsonArray& rule)
{
    // Built on the first call and only read afterwards; C++ makes the initialisation of a local
    // static thread-safe. A new action word needs an entry here as well as an enum value, or its
    // rules come out as Unknown.
    static const QHash<QString, CDValidationAction> words {
        { QStringLiteral("and"), CDValidationAction::And },
        { QStringLiteral("or"), CDValidationAction::Or },
        { QStringLiteral("!"), CDValidationAction::Not },
        { QStringLiteral("compare"), CDValidationAction::Compare },
        { QStringLiteral("contains"), CDValidationAction::Contains },
        { QStringLiteral("excludes"), CDValidationAction::Excludes },
        { QStringLiteral("="), CDValidationAction::EqualSign },
        { QStringLiteral("hasPrefix"), CDValidationAction::HasPrefix },
        { QStringLiteral("hasSuffix"), CDValidationAction::HasSuffix },
        { QStringLiteral("<"), CDValidationAction::LessSign },
        { QStringLiteral(">"), CDValidationAction::GreaterSign },
        { QStringLiteral("regexp"), CDValidationAction::Regexp },
    };
    // A rule such as [] or [1, 2] has no action word to look up.
    if (rule.isEmpty() || !rule.at(0).isString()) {
        return CDValidationAction::Unknown;
    }
    return words.value(rule.at(0).toString(), CDValidationAction::Unknown);
}
