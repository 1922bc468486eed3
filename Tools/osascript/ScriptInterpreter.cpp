/*
 * Parses a script into a tree of statements and blocks, then walks that tree against files, login
 * items and a record file. load splits the lexer's tokens into lines and parseBlock nests them
 * into m_program; run hands the tree to runNodes, which passes single lines to runStatement and
 * from there to the handler of the innermost told application. Errors travel back as returned
 * Failure values until a try block takes them. m_variables and m_tellStack are shared by the whole
 * walk. Call run after a successful load, since a failed one can leave the nodes parsed so far in
 * m_program.
 */
#include "ScriptInterpreter.h"

#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/Trash.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

// A value while the script runs. text serves each type but List, whose text stays empty.
struct ScriptInterpreter::Value {
    // File is a path nobody has checked yet; Item is a path that existed when the term was
    // evaluated.
    enum Type { Text, Number, List, File, Item };
    Type type = Text;
    QString text; // the text, the number's digits, or the path
    QList<Value> list;
};

// A parsed line or block. A Statement uses just its tokens, Tell and Timeout add a body, and Try
// may add a handler. An empty messageVariable is how runNodes knows that a try has no "on error"
// part.
struct ScriptInterpreter::Node {
    enum Kind { Statement, Try, Tell, Timeout };
    Kind kind = Statement;
    QList<ScriptToken> tokens; // the statement, or the block's opening line
    QList<std::shared_ptr<Node>> body;
    QList<std::shared_ptr<Node>> handler; // of a try block
    QString messageVariable;
    QString numberVariable;
};

namespace {

using Failure = ScriptInterpreter::Failure;
using Node = ScriptInterpreter::Node;

// These numbers reach the script as digits in the number variable of its "on error" line, or the
// caller through run.
constexpr qint64 kCantGet = -1728;
constexpr qint64 kNotAuthorized = -1743;
constexpr qint64 kPermission = -5000;
constexpr qint64 kHandlerFailed = -10000;
constexpr qint64 kCantMakeType = -1700;

// Ignores case, as keywords do in AppleScript. The kind is compared too, so a quoted "tell" is
// never taken for the keyword.
bool isWord(const ScriptToken& token, const char* word)
{
    return token.kind == ScriptToken::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const ScriptToken& token, const char* symbol)
{
    return token.kind == ScriptToken::Symbol && token.text == QLatin1String(symbol);
}

// The tokens start with these words.
bool startsWith(const QList<ScriptToken>& tokens, std::initializer_list<const char*> words, qsizetype from = 0)
{
    qsizetype i = from;
    for (const char* word : words) {
        // Running out of tokens is simply no match, so callers may test short lines, or a position
        // at the end, without a size check.
        if (i >= tokens.size() || !isWord(tokens.at(i), word))
            return false;
        ++i;
    }
    return true;
}

Failure syntaxError(const QList<ScriptToken>& tokens)
{
    QStringList words;
    for (const ScriptToken& token : tokens)
        words << (token.kind == ScriptToken::Text ? QLatin1Char('"') + token.text + QLatin1Char('"') : token.text);
    return { -2741,
        QStringLiteral("not understood on line %1: %2")
            .arg(tokens.isEmpty() ? 0 : tokens.first().line)
            .arg(words.join(QLatin1Char(' '))) };
}

// Cuts the tokens at each EndOfLine and drops empty lines, so parseBlock can call first() on a
// line. Tokens after the last EndOfLine would be lost; the lexer ends its list with one for that
// reason.
QList<QList<ScriptToken>> splitLines(const QList<ScriptToken>& tokens)
{
    QList<QList<ScriptToken>> lines;
    QList<ScriptToken> current;
    for (const ScriptToken& token : tokens) {
        if (token.kind != ScriptToken::EndOfLine) {
            current.append(token);
            continue;
        }
        if (!current.isEmpty())
            lines.append(current);
        current.clear();
    }
    return lines;
}

// Parses lines from index until one of the end lines ("end try", "end
// tell", "on error …", …); index then names that line.
bool parseBlock(
    const QList<QList<ScriptToken>>& lines, qsizetype& index, QList<std::shared_ptr<Node>>& nodes, QString& problem);

// Checks the closing line without stepping past it: index stays on "end …", and the loop in
// parseBlock moves on from there.
bool expectEnd(const QList<QList<ScriptToken>>& lines, qsizetype index, const char* what, QString& problem)
{
    if (index < lines.size() && startsWith(lines.at(index), { "end", what }) && lines.at(index).size() == 2)
        return true;
    problem = QStringLiteral("expected \"end %1\"").arg(QLatin1String(what));
    return false;
}

// Enters with index on the "try" line and leaves with it on "end try".
bool parseTry(const QList<QList<ScriptToken>>& lines, qsizetype& index, Node& node, QString& problem)
{
    ++index;
    if (!parseBlock(lines, index, node.body, problem))
        return false;
    if (index < lines.size() && startsWith(lines.at(index), { "on", "error" })) {
        const QList<ScriptToken>& head = lines.at(index);
        // "on error errorMessage number errorNumber"
        if (head.size() != 5 || head.at(2).kind != ScriptToken::Word || !isWord(head.at(3), "number")
            || head.at(4).kind != ScriptToken::Word) {
            problem = syntaxError(head).message;
            return false;
        }
        // Lower case, because evaluateTerm looks variables up that way.
        node.messageVariable = head.at(2).text.toLower();
        node.numberVariable = head.at(4).text.toLower();
        ++index;
        // A second "on error" also stops this block, and expectEnd then rejects it.
        if (!parseBlock(lines, index, node.handler, problem))
            return false;
    }
    return expectEnd(lines, index, "try", problem);
}

bool parseBlock(
    const QList<QList<ScriptToken>>& lines, qsizetype& index, QList<std::shared_ptr<Node>>& nodes, QString& problem)
{
    for (; index < lines.size(); ++index) {
        const QList<ScriptToken>& line = lines.at(index);
        // Stops at any "end", whatever follows it; the caller decides whether it is the right one.
        if (isWord(line.first(), "end") || startsWith(line, { "on", "error" }))
            return true;
        auto node = std::make_shared<Node>();
        // Blocks keep their opening line as well: runNodes reads the application's name from it.
        node->tokens = line;
        if (line.size() == 1 && isWord(line.first(), "try")) {
            node->kind = Node::Try;
            if (!parseTry(lines, index, *node, problem))
                return false;
        } else if (startsWith(line, { "tell", "application" }) && line.size() == 3
            && line.at(2).kind == ScriptToken::Text) {
            // A one-line tell, such as one ending in "to activate", has more than three tokens. It
            // stays a Statement and fails as a syntax error when it is run, not here.
            node->kind = Node::Tell;
            // The body starts on the next line. Afterwards index names the closing line, which the
            // loop's own increment skips.
            ++index;
            if (!parseBlock(lines, index, node->body, problem) || !expectEnd(lines, index, "tell", problem))
                return false;
        } else if (startsWith(line, { "with", "timeout", "of" }) && line.size() == 5
            && line.at(3).kind == ScriptToken::Number && isWord(line.at(4), "seconds")) {
            node->kind = Node::Timeout;
            ++index;
            if (!parseBlock(lines, index, node->body, problem) || !expectEnd(lines, index, "timeout", problem))
                return false;
        }
        nodes.append(node);
    }
    // The end of the script is no error here, as it is normal at the top level. Inside a block,
    // expectEnd reports the missing end line.
    return true;
}

QString nameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as existing
// and can be deleted or revealed.
bool existsAt(const QString& path)
{
    struct stat st { };
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Shows a pane as the Mac opens its address: through "open", which
// records it (there is no System Preferences here).
std::optional<Failure> showPane(const QString& pane, const QString& anchor = QString())
{
    QString address = QStringLiteral("x-apple.systempreferences:") + pane;
    // Pane "P" with anchor "A" becomes x-apple.systempreferences:P?A.
    if (!anchor.isEmpty())
        address += QLatin1Char('?') + anchor;
    // Waits for the tool to finish. QProcess gives a negative result when it cannot start or
    // crashes, so that fails like a non-zero exit status.
    if (QProcess::execute(QStringLiteral("open"), { address }) != 0)
        return Failure { kHandlerFailed,
            QStringLiteral("System Preferences got an error: Can’t show %1.").arg(address) };
    return std::nullopt;
}

} // namespace

ScriptInterpreter::ScriptInterpreter(Options options)
    : m_options(std::move(options))
{
}

ScriptInterpreter::~ScriptInterpreter() = default;

// Checks the block structure alone. A line that is no known statement passes here and fails when
// runStatement reaches it, where a try can still catch it. Nodes are appended to m_program, so a
// second load would add to the first script.
bool ScriptInterpreter::load(const QString& source, QString& problem)
{
    QList<ScriptToken> tokens;
    if (!ScriptLexer::tokenize(source, tokens, problem))
        return false;
    const QList<QList<ScriptToken>> lines = splitLines(tokens);
    qsizetype index = 0;
    if (!parseBlock(lines, index, m_program, problem))
        return false;
    // parseBlock stopped early, so this is an "end" or "on error" line that belongs to no block.
    if (index < lines.size()) {
        problem = syntaxError(lines.at(index)).message;
        return false;
    }
    return true;
}

std::optional<Failure> ScriptInterpreter::run()
{
    return runNodes(m_program);
}

// The innermost tell decides; outside any tell the name is empty.
QString ScriptInterpreter::currentApplication() const
{
    return m_tellStack.isEmpty() ? QString() : m_tellStack.last();
}

// Appends one line to the record. Without a path, or when the file cannot be opened, nothing is
// written and the statement still succeeds.
void ScriptInterpreter::record(const QString& line) const
{
    if (m_options.recordPath.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_options.recordPath).path());
    QFile file(m_options.recordPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

// Runs nodes in order and stops at the first failure, which passes up through enclosing blocks
// until a Try handles it.
std::optional<Failure> ScriptInterpreter::runNodes(const QList<std::shared_ptr<Node>>& nodes)
{
    for (const std::shared_ptr<Node>& node : nodes) {
        std::optional<Failure> failure;
        switch (node->kind) {
        case Node::Statement:
            failure = runStatement(node->tokens);
            break;
        case Node::Timeout:
            // No time limit is applied; the body runs like any other block.
            failure = runNodes(node->body);
            break;
        case Node::Tell: {
            const QString application = node->tokens.at(2).text;
            if (application != QLatin1String("Finder") && application != QLatin1String("System Preferences")
                && application != QLatin1String("System Events")) {
                failure = Failure { kCantGet, QStringLiteral("Can’t get application \"%1\".").arg(application) };
                break;
            }
            // Tested before the body, so nothing in a denied tell runs, and an enclosing try
            // receives -1743.
            if (m_options.deniedApplications.contains(application)) {
                failure = Failure { kNotAuthorized,
                    QStringLiteral("Not authorized to send Apple events to %1.").arg(application) };
                break;
            }
            m_tellStack.append(application);
            failure = runNodes(node->body);
            // Runs after a failure too, since errors are returned and not thrown. A handler
            // outside this tell therefore sees the outer application again.
            m_tellStack.removeLast();
            break;
        }
        case Node::Try:
            failure = runNodes(node->body);
            if (failure && !node->messageVariable.isEmpty()) {
                // Both variables must be set before the handler runs: it may read them, and its
                // own result then replaces failure. An error raised in the handler goes on to the
                // next enclosing try.
                m_variables.insert(
                    node->messageVariable, std::make_shared<Value>(Value { Value::Text, failure->message, {} }));
                m_variables.insert(node->numberVariable,
                    std::make_shared<Value>(Value { Value::Number, QString::number(failure->number), {} }));
                failure = runNodes(node->handler);
            } else if (failure) {
                failure.reset(); // a try without a handler swallows the error
            }
            break;
        }
        if (failure)
            return failure;
    }
    return std::nullopt;
}

// Reads one term at position and leaves position after it. Joining with "&" is left to evaluate.
std::optional<Failure> ScriptInterpreter::evaluateTerm(
    const QList<ScriptToken>& tokens, qsizetype& position, Value& value)
{
    if (position >= tokens.size())
        return syntaxError(tokens);
    const ScriptToken& token = tokens.at(position++);
    if (token.kind == ScriptToken::Text) {
        value = { Value::Text, token.text, {} };
    } else if (token.kind == ScriptToken::Number) {
        value = { Value::Number, token.text, {} };
    } else if (isSymbol(token, "(")) {
        // Parentheses hold a whole expression, joins included.
        if (auto failure = evaluate(tokens, position, value))
            return failure;
        if (position >= tokens.size() || !isSymbol(tokens.at(position), ")"))
            return syntaxError(tokens);
        ++position;
    } else if (isSymbol(token, "{")) {
        // The empty list is the one list literal understood; "set end of" fills it afterwards.
        if (position >= tokens.size() || !isSymbol(tokens.at(position), "}"))
            return syntaxError(tokens);
        ++position;
        value = { Value::List, QString(), {} };
    } else if (isWord(token, "system") && position < tokens.size() && isWord(tokens.at(position), "attribute")) {
        // system attribute "NAME": the environment variable's value.
        ++position;
        // The name is a single term, so in system attribute "HOME" & "/x" the join applies to the
        // variable's value. A following "as POSIX file" would bind to the name instead; put the
        // whole attribute in parentheses to turn its value into a file. An unset variable gives
        // empty text.
        Value name;
        if (auto failure = evaluateTerm(tokens, position, name))
            return failure;
        value = { Value::Text, qEnvironmentVariable(name.text.toLocal8Bit().constData()), {} };
    } else if (isWord(token, "item")) {
        // The path may be text or a file, with its own "as POSIX file" already taken in by the
        // inner call.
        Value file;
        if (auto failure = evaluateTerm(tokens, position, file))
            return failure;
        if (file.type != Value::File && file.type != Value::Text)
            return Failure { kCantMakeType, QStringLiteral("Can’t make item of that.") };
        if (!existsAt(file.text))
            return Failure { kCantGet, QStringLiteral("Can’t get item \"%1\".").arg(file.text) };
        value = { Value::Item, file.text, {} };
    } else if (token.kind == ScriptToken::Word) {
        // "item" is matched earlier, so a variable of that name can be set but not read.
        const auto variable = m_variables.value(token.text.toLower());
        if (!variable)
            return Failure { -2753, QStringLiteral("The variable %1 is not defined.").arg(token.text) };
        // A copy, so what the caller does with the value leaves the variable as it was.
        value = *variable;
    } else {
        return syntaxError(tokens);
    }
    // Binds to the term just read, before any "&". In "/a" & "/b" as POSIX file the second part
    // alone becomes a file and the join turns the result back into text; ("/a" & "/b") as POSIX
    // file gives the file /a/b.
    if (startsWith(tokens, { "as", "POSIX", "file" }, position)) {
        position += 3;
        if (value.type != Value::Text && value.type != Value::File)
            return Failure { kCantMakeType, QStringLiteral("Can’t make that into type file.") };
        value.type = Value::File;
    }
    return std::nullopt;
}

// Joins terms from left to right. A lone term keeps its type, while a join always gives text: 1 &
// 2 is "12".
std::optional<Failure> ScriptInterpreter::evaluate(const QList<ScriptToken>& tokens, qsizetype& position, Value& value)
{
    if (auto failure = evaluateTerm(tokens, position, value))
        return failure;
    while (position < tokens.size() && isSymbol(tokens.at(position), "&")) {
        ++position;
        Value next;
        if (auto failure = evaluateTerm(tokens, position, next))
            return failure;
        // A list has no text of its own, so joining it would silently add nothing.
        if (value.type == Value::List || next.type == Value::List)
            return Failure { kCantMakeType, QStringLiteral("Can’t make a list into text.") };
        value = { Value::Text, value.text + next.text, {} };
    }
    return std::nullopt;
}

// An expression that must fill the rest of the statement.
std::optional<Failure> ScriptInterpreter::evaluateRest(
    const QList<ScriptToken>& tokens, qsizetype position, Value& value)
{
    if (auto failure = evaluate(tokens, position, value))
        return failure;
    // Leftover tokens fail here, before the caller acts on the value, so a malformed delete
    // removes nothing.
    return position == tokens.size() ? std::nullopt : std::optional<Failure>(syntaxError(tokens));
}

std::optional<Failure> ScriptInterpreter::runStatement(const QList<ScriptToken>& tokens)
{
    // Tested before the application handlers, so log works inside and outside a tell.
    if (startsWith(tokens, { "log" })) {
        Value value;
        if (auto failure = evaluateRest(tokens, 1, value))
            return failure;
        std::fprintf(stderr, "%s\n", value.text.toUtf8().constData());
        return std::nullopt;
    }
    if (tokens.size() == 1 && isWord(tokens.first(), "activate") && !currentApplication().isEmpty()) {
        record(QStringLiteral("activate ") + currentApplication());
        return std::nullopt;
    }
    // Tells a line the application does not know, which goes on to the general forms below, from
    // one it ran, whose result is final even when there is no failure.
    bool handled = false;
    std::optional<Failure> failure;
    if (currentApplication() == QLatin1String("Finder"))
        failure = runFinderStatement(tokens, handled);
    else if (currentApplication() == QLatin1String("System Preferences"))
        failure = runSystemPreferencesStatement(tokens, handled);
    else if (currentApplication() == QLatin1String("System Events"))
        failure = runSystemEventsStatement(tokens, handled);
    if (handled)
        return failure;
    // "set <variable> to <expression>"
    if (tokens.size() >= 4 && isWord(tokens.at(0), "set") && tokens.at(1).kind == ScriptToken::Word
        && isWord(tokens.at(2), "to")) {
        // This form has to come after the Finder's: "set result to delete x" matches it too, and
        // would look for a variable called delete.
        Value value;
        if (auto failure = evaluateRest(tokens, 3, value))
            return failure;
        // Stored as a new Value after evaluation, so set a to a & "x" reads the old a. After "set
        // b to a", adding to the end of b leaves a alone.
        m_variables.insert(tokens.at(1).text.toLower(), std::make_shared<Value>(value));
        return std::nullopt;
    }
    return syntaxError(tokens);
}

// Moves items to the Trash one by one and stops at the first that fails; those before it stay in
// the Trash.
std::optional<Failure> ScriptInterpreter::deleteItems(const Value& items)
{
    // A single value is treated as a list of one.
    const QList<Value> list = items.type == Value::List ? items.list : QList<Value> { items };
    for (const Value& item : list) {
        // Plain text is refused even if it is a valid path; the script must say "as POSIX file" or
        // "item".
        if (item.type != Value::File && item.type != Value::Item)
            return Failure { kCantMakeType, QStringLiteral("Can’t make that into a file.") };
        if (!existsAt(item.text))
            return Failure { kCantGet, QStringLiteral("Can’t get file \"%1\".").arg(item.text) };
        // Asked before the move, so that a locked item gets its own message and not the Trash's
        // error.
        if (Platform::FileFlags::refusalToRemove(item.text) != 0)
            return Failure { kHandlerFailed,
                QStringLiteral("The operation can’t be completed because the item “%1” is locked.")
                    .arg(nameOf(item.text)) };
        Platform::Error error;
        QString trashed;
        // EACCES and EPERM become -5000, other errors -10000.
        if (!Platform::Trash::trashItemAtPath(item.text, &trashed, &error))
            return Failure { error.code() == EACCES || error.code() == EPERM ? kPermission : kHandlerFailed,
                QStringLiteral("The operation can’t be completed because “%1” could not be moved to the Trash: %2")
                    .arg(nameOf(item.text), error.localizedDescription()) };
    }
    return std::nullopt;
}

std::optional<Failure> ScriptInterpreter::runFinderStatement(const QList<ScriptToken>& tokens, bool& handled)
{
    // Set at the start so that each early return below counts as handled; it is cleared again when
    // no form matches.
    handled = true;
    Value value;
    // set locked of <item> to false|true
    if (startsWith(tokens, { "set", "locked", "of" }) && tokens.size() == 6 && isWord(tokens.at(4), "to")
        && (isWord(tokens.at(5), "false") || isWord(tokens.at(5), "true"))) {
        // Six tokens leave room for one token between "of" and "to", so the item must come from a
        // variable set earlier, as in: set locked of theItem to false.
        qsizetype position = 3;
        if (auto failure = evaluateTerm(tokens, position, value))
            return failure;
        if (value.type != Value::Item || position != 4)
            return syntaxError(tokens);
        // Changes the one lock bit and writes the others back as they were read.
        const auto flags = Platform::FileFlags::flagsAtPath(value.text).value_or(0);
        const uint32_t wanted = isWord(tokens.at(5), "true") ? (flags | Platform::FileFlags::UserImmutable)
                                                             : (flags & ~Platform::FileFlags::UserImmutable);
        Platform::Error error;
        if (!Platform::FileFlags::setFlagsAtPath(value.text, wanted, &error))
            return Failure { kPermission,
                QStringLiteral("The operation can’t be completed because you don’t have the necessary permission.") };
        return std::nullopt;
    }
    // set end of <list> to <expression>
    if (startsWith(tokens, { "set", "end", "of" }) && tokens.size() >= 6 && tokens.at(3).kind == ScriptToken::Word
        && isWord(tokens.at(4), "to")) {
        // The pointer shares the stored Value, so the append below changes the variable itself.
        const auto list = m_variables.value(tokens.at(3).text.toLower());
        if (!list || list->type != Value::List)
            return Failure { kCantGet, QStringLiteral("Can’t get end of %1.").arg(tokens.at(3).text) };
        if (auto failure = evaluateRest(tokens, 5, value))
            return failure;
        list->list.append(value);
        return std::nullopt;
    }
    // [set result to] delete <list or file>
    const qsizetype deleteAt = startsWith(tokens, { "set", "result", "to", "delete" }) ? 4
        : startsWith(tokens, { "delete" })                                             ? 1
                                                                                       : -1;
    // deleteAt is where the expression starts: 4 after "set result to delete", 1 after "delete".
    // No variable named result is set.
    if (deleteAt > 0) {
        if (auto failure = evaluateRest(tokens, deleteAt, value))
            return failure;
        return deleteItems(value);
    }
    // Neither command shows anything. Once the path is known to exist, a line such as "reveal
    // /tmp/a" is recorded.
    for (const char* command : { "open", "reveal" }) {
        if (startsWith(tokens, { command })) {
            if (auto failure = evaluateRest(tokens, 1, value))
                return failure;
            if (value.type != Value::File && value.type != Value::Item)
                return Failure { kCantMakeType, QStringLiteral("Can’t make that into a file.") };
            if (!existsAt(value.text))
                return Failure { kCantGet, QStringLiteral("Can’t get file \"%1\".").arg(value.text) };
            record(QString::fromLatin1(command) + QLatin1Char(' ') + value.text);
            return std::nullopt;
        }
    }
    handled = false;
    return std::nullopt;
}

// Both forms end in showPane, so the "open" tool does the recording and record is not called here.
std::optional<Failure> ScriptInterpreter::runSystemPreferencesStatement(const QList<ScriptToken>& tokens, bool& handled)
{
    handled = true;
    Value value;
    if (startsWith(tokens, { "set", "current", "pane", "to", "pane" })) {
        if (auto failure = evaluateRest(tokens, 5, value))
            return failure;
        return showPane(value.text);
    }
    if (startsWith(tokens, { "reveal", "anchor" })) {
        qsizetype position = 2;
        // evaluate and not evaluateRest, because "of pane id" still follows the anchor.
        if (auto failure = evaluate(tokens, position, value))
            return failure;
        if (!startsWith(tokens, { "of", "pane", "id" }, position))
            return syntaxError(tokens);
        Value pane;
        // Skips "of pane id". In reveal anchor "A" of pane id "P", position is 3 after the anchor,
        // so the pane is read from token 6.
        if (auto failure = evaluateRest(tokens, position + 3, pane))
            return failure;
        return showPane(pane.text, value.text);
    }
    handled = false;
    return std::nullopt;
}

std::optional<Failure> ScriptInterpreter::runSystemEventsStatement(const QList<ScriptToken>& tokens, bool& handled)
{
    handled = true;
    if (startsWith(tokens, { "delete", "login", "item" })) {
        Value name;
        if (auto failure = evaluateRest(tokens, 3, name))
            return failure;
        // The index found in this copy is used for the removal, so the stored list must not change
        // in between.
        const QList<Platform::SessionLoginItemEntry> items = Platform::SessionLoginItemList::items();
        for (int i = 0; i < items.size(); ++i) {
            // Names must match exactly. The first match is removed and the loop left at once, as
            // later indexes would no longer fit.
            if (items.at(i).displayName == name.text) {
                if (Platform::SessionLoginItemList::removeItemAtIndex(i) != 0)
                    return Failure { kHandlerFailed, QStringLiteral("Can’t delete login item \"%1\".").arg(name.text) };
                // Recorded after the removal has succeeded, so a failed delete leaves no line.
                record(QStringLiteral("delete login item ") + name.text);
                return std::nullopt;
            }
        }
        return Failure { kCantGet, QStringLiteral("Can’t get login item \"%1\".").arg(name.text) };
    }
    if (startsWith(tokens, { "get", "the", "properties", "of", "every", "login", "item" }) && tokens.size() == 7) {
        record(QStringLiteral("get the properties of every login item"));
        // The answer goes to standard output, one line per item; log writes to standard error.
        for (const Platform::SessionLoginItemEntry& item : Platform::SessionLoginItemList::items())
            std::printf("name:%s, path:%s\n", item.displayName.toUtf8().constData(),
                item.url.toLocalFile().toUtf8().constData());
        return std::nullopt;
    }
    handled = false;
    return std::nullopt;
}
