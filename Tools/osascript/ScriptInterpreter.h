#pragma once

#include "ScriptLexer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Runs the fixed AppleScript forms the program sends to Finder, System
// Preferences and System Events, over the sandbox's own files and stores.
// Anything else is a syntax error, reported and failed.
class ScriptInterpreter {
public:
    struct Failure {
        qint64 number = -2700;
        QString message;
    };

    struct Options {
        QStringList deniedApplications; // answered with -1743
        QString recordPath; // where open, reveal and panes are recorded
    };

    explicit ScriptInterpreter(Options options);
    ~ScriptInterpreter();

    // Parses the whole text first; false with the problem when it is not one
    // of the forms.
    bool load(const QString& source, QString& problem);
    // Runs it; an error no "try" caught is answered.
    std::optional<Failure> run();

    struct Value;
    struct Node;

private:
    std::optional<Failure> runNodes(const QList<std::shared_ptr<Node>>& nodes);
    std::optional<Failure> runStatement(const QList<ScriptToken>& tokens);
    std::optional<Failure> runFinderStatement(const QList<ScriptToken>& tokens, bool& handled);
    std::optional<Failure> runSystemPreferencesStatement(const QList<ScriptToken>& tokens, bool& handled);
    std::optional<Failure> runSystemEventsStatement(const QList<ScriptToken>& tokens, bool& handled);
    std::optional<Failure> evaluate(const QList<ScriptToken>& tokens, qsizetype& position, Value& value);
    std::optional<Failure> evaluateTerm(const QList<ScriptToken>& tokens, qsizetype& position, Value& value);
    std::optional<Failure> evaluateRest(const QList<ScriptToken>& tokens, qsizetype position, Value& value);
    std::optional<Failure> deleteItems(const Value& items);
    void record(const QString& line) const;
    QString currentApplication() const;

    Options m_options;
    QList<std::shared_ptr<Node>> m_program;
    QHash<QString, std::shared_ptr<Value>> m_variables;
    QStringList m_tellStack;
};
