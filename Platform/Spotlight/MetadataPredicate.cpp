/*
 * Parses a predicate's text once into a tree of nodes, then tests files against that tree. The
 * text is split by tokenize() and handed to Parser, which builds the nodes, folds the compared
 * values and collects the attribute names. Evaluating walks the tree with a new Evaluation, which
 * asks the caller's reader for an attribute only when a comparison needs it. The file's value and
 * the predicate's value pass through the same fold(), so the operators themselves compare exactly.
 * A failure leaves an error text and a null root, and a null root is what makes a predicate
 * invalid.
 */
#include "Platform/Spotlight/MetadataPredicate.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace Platform {

// And and Or have two children, Not has one, and the other kinds have none. The fields from the
// attribute down count only for Compare. The finished tree is held as const, so copies of a
// predicate share it.
struct MetadataPredicate::Node {
    enum class Kind { True, False, And, Or, Not, Compare };
    enum class Operator { Equal, NotEqual, BeginsWith, EndsWith, Contains, Like };

    Kind kind = Kind::True;
    std::vector<std::shared_ptr<const Node>> children;

    QString attribute;
    Operator op = Operator::Equal;
    bool caseInsensitive = false;
    bool diacriticInsensitive = false;
    QString value; // already folded by the modifiers
    // Set only for Like, and built from the folded value, so it needs no case option of its own.
    QRegularExpression likePattern;
};

namespace {

using Node = MetadataPredicate::Node;

// The type keeps a quoted 'AND' (String) apart from the keyword AND (Identifier). A String's text
// has its quotes and escapes already resolved; the position is an index into the format, for error
// messages.
struct Token {
    enum class Type { Identifier, String, Argument, Symbol, End };
    Type type = Type::End;
    QString text;
    qsizetype position = 0;
};

// Splits the format into tokens; none when a string is not closed or a
// character belongs to no token.
std::optional<std::vector<Token>> tokenize(const QString& format, QString* error)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        const QChar c = format.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        // Keywords and attribute names both come out as identifiers; the parser tells them apart.
        // Digits and dots may follow the first character but not begin a name.
        if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n
                && (format.at(i).isLetterOrNumber() || format.at(i) == QLatin1Char('_')
                    || format.at(i) == QLatin1Char('.')))
                ++i;
            tokens.push_back({ Token::Type::Identifier, format.mid(start, i - start), start });
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = format.at(i++);
                if (d == c) {
                    closed = true;
                    break;
                }
                // A backslash takes the next character with it, so 'it\'s' gives it's and the
                // inner quote does not close the string. A backslash that ends the format has
                // nothing to take and the string counts as unterminated.
                if (d == QLatin1Char('\\') && i < n) {
                    const QChar e = format.at(i++);
                    text += e == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                        : e == QLatin1Char('t')   ? QChar(QLatin1Char('\t'))
                                                  : e;
                    continue;
                }
                text += d;
            }
            if (!closed) {
                *error = QStringLiteral("unterminated string at %1").arg(start);
                return std::nullopt;
            }
            tokens.push_back({ Token::Type::String, text, start });
            continue;
        }
        if (format.mid(i, 2) == QLatin1String("%@")) {
            tokens.push_back({ Token::Type::Argument, QStringLiteral("%@"), start });
            i += 2;
            continue;
        }
        // Tried before the single characters: otherwise "==" would become two "=" tokens, and "&&"
        // would be refused as an unexpected character.
        static const QStringList twoCharSymbols { QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<>"),
            QStringLiteral("&&"), QStringLiteral("||") };
        const QString two = format.mid(i, 2);
        if (twoCharSymbols.contains(two)) {
            tokens.push_back({ Token::Type::Symbol, two, start });
            i += 2;
            continue;
        }
        if (QStringLiteral("=!()[]").contains(c)) {
            tokens.push_back({ Token::Type::Symbol, QString(c), start });
            ++i;
            continue;
        }
        *error = QStringLiteral("unexpected character '%1' at %2").arg(c).arg(start);
        return std::nullopt;
    }
    // The End token lets the parser look at the current token without a bounds check, and a list
    // holding nothing else means an empty predicate.
    tokens.push_back({ Token::Type::End, QString(), n });
    return tokens;
}

// Names and paths are mostly plain ASCII: nothing there decomposes or is a
// mark, and only A to Z fold (to a to z). Such a text is lower-cased in one
// pass, or handed back as it is, shared, when it has no capital: every file
// of a walk is compared, and most comparisons then make no string at all.
std::optional<QString> foldedAscii(const QString& text, bool caseInsensitive)
{
    const qsizetype size = text.size();
    if (size == 0)
        return std::nullopt;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype firstCapital = -1;
    for (qsizetype index = 0; index < size; ++index) {
        const char16_t unit = units[index];
        // One character beyond ASCII anywhere hands the whole text back to fold() for the full
        // treatment.
        if (unit >= 0x80)
            return std::nullopt;
        if (firstCapital < 0 && unit >= u'A' && unit <= u'Z')
            firstCapital = index;
    }
    if (!caseInsensitive || firstCapital < 0)
        return text;
    QString result(size, Qt::Uninitialized);
    char16_t* folded = reinterpret_cast<char16_t*>(result.data());
    // The part before the first capital is copied unchanged. For "myApp" firstCapital is 2: "my"
    // is copied, then the loop turns "App" into "app".
    std::copy(units, units + firstCapital, folded);
    for (qsizetype index = firstCapital; index < size; ++index) {
        const char16_t unit = units[index];
        folded[index] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
    }
    return result;
}

// Marks go first, then case. With both flags "É" decomposes to "E" and a combining accent, the
// accent is dropped, and "E" folds to "e". With the case flag alone nothing is normalized, so a
// composed and a decomposed "é" stay different.
QString fold(const QString& text, bool caseInsensitive, bool diacriticInsensitive)
{
    if (!caseInsensitive && !diacriticInsensitive)
        return text;
    if (std::optional<QString> ascii = foldedAscii(text, caseInsensitive))
        return *std::move(ascii);
    QString result = text;
    if (diacriticInsensitive) {
        const QString decomposed = result.normalized(QString::NormalizationForm_D);
        result.clear();
        for (const QChar c : decomposed) {
            if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining
                && c.category() != QChar::Mark_Enclosing)
                result += c;
        }
    }
    if (caseInsensitive)
        result = result.toCaseFolded();
    return result;
}

// "*" stands for any run of characters, "?" for one character; everything
// else is literal. The whole value must match.
QRegularExpression likeExpression(const QString& pattern)
{
    // The anchors are \A and \z because "$" would also match before a final newline. As an
    // example, "*.ap?" becomes \A.*\.ap.\z.
    QString expression = QStringLiteral("\\A");
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    expression += QStringLiteral("\\z");
    return QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
}

// A recursive descent parser with one method for each level of binding: parseOr() calls
// parseAnd(), which calls parseNot(), then parsePrimary(). So "a || b && c" groups as a || (b &&
// c). A null node means failure and passes straight up, with the message already in m_error. The
// position and the argument counter only move forward, so one Parser parses one format.
class Parser {
public:
    Parser(std::vector<Token> tokens, const QStringList& arguments)
        : m_tokens(std::move(tokens))
        , m_arguments(arguments)
    {
    }

    std::shared_ptr<const Node> parse(QString* error, QSet<QString>* attributes)
    {
        // Must be set before parsing starts, since parseComparison() inserts into it.
        m_attributes = attributes;
        auto root = parseOr();
        // A whole expression may be followed by leftovers, such as a stray ")"; without this check
        // they would be silently ignored.
        if (root && peek().type != Token::Type::End)
            fail(QStringLiteral("unexpected '%1'").arg(peek().text));
        if (!m_error.isEmpty()) {
            *error = m_error;
            return nullptr;
        }
        return root;
    }

private:
    const Token& peek() const { return m_tokens[m_index]; }
    // Never moves past the End token, so peek() stays within the list however often this is
    // called.
    Token take() { return m_tokens[m_index < m_tokens.size() - 1 ? m_index++ : m_index]; }

    bool isKeyword(const Token& token, const char* keyword) const
    {
        return token.type == Token::Type::Identifier
            && token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const Token& token, const char* symbol) const
    {
        return token.type == Token::Type::Symbol && token.text == QLatin1String(symbol);
    }

    // Keeps the first message only, since that is the one nearest the cause. The position is that
    // of the token not yet taken, so callers report before taking the token they object to.
    std::shared_ptr<const Node> fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 at %2").arg(message).arg(peek().position);
        return nullptr;
    }

    std::shared_ptr<const Node> combine(
        Node::Kind kind, std::shared_ptr<const Node> left, std::shared_ptr<const Node> right)
    {
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->children = { std::move(left), std::move(right) };
        return node;
    }

    // Looping rather than recursing groups to the left: "a || b || c" becomes (a || b) || c, which
    // keeps the written order when evaluated.
    std::shared_ptr<const Node> parseOr()
    {
        auto left = parseAnd();
        while (left && (isSymbol(peek(), "||") || isKeyword(peek(), "OR"))) {
            take();
            auto right = parseAnd();
            if (!right)
                return nullptr;
            left = combine(Node::Kind::Or, left, right);
        }
        return left;
    }

    std::shared_ptr<const Node> parseAnd()
    {
        auto left = parseNot();
        while (left && (isSymbol(peek(), "&&") || isKeyword(peek(), "AND"))) {
            take();
            auto right = parseNot();
            if (!right)
                return nullptr;
            left = combine(Node::Kind::And, left, right);
        }
        return left;
    }

    // Calls itself so that "NOT NOT a" works, and applies to the next primary alone: "NOT a AND b"
    // means (NOT a) AND b.
    std::shared_ptr<const Node> parseNot()
    {
        if (isSymbol(peek(), "!") || isKeyword(peek(), "NOT")) {
            take();
            auto operand = parseNot();
            if (!operand)
                return nullptr;
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Not;
            node->children = { operand };
            return node;
        }
        return parsePrimary();
    }

    std::shared_ptr<const Node> parsePrimary()
    {
        // Parentheses leave no node of their own; they only restart at the loosest level,
        // parseOr().
        if (isSymbol(peek(), "(")) {
            take();
            auto inner = parseOr();
            if (!inner)
                return nullptr;
            if (!isSymbol(peek(), ")"))
                return fail(QStringLiteral("missing ')'"));
            take();
            return inner;
        }
        if (isKeyword(peek(), "TRUEPREDICATE") || isKeyword(peek(), "FALSEPREDICATE")) {
            auto node = std::make_shared<Node>();
            node->kind = isKeyword(take(), "TRUEPREDICATE") ? Node::Kind::True : Node::Kind::False;
            return node;
        }
        return parseComparison();
    }

    std::optional<Node::Operator> parseOperator()
    {
        const Token token = peek();
        std::optional<Node::Operator> op;
        if (isSymbol(token, "==") || isSymbol(token, "="))
            op = Node::Operator::Equal;
        else if (isSymbol(token, "!=") || isSymbol(token, "<>"))
            op = Node::Operator::NotEqual;
        else if (isKeyword(token, "BEGINSWITH"))
            op = Node::Operator::BeginsWith;
        else if (isKeyword(token, "ENDSWITH"))
            op = Node::Operator::EndsWith;
        else if (isKeyword(token, "CONTAINS"))
            op = Node::Operator::Contains;
        else if (isKeyword(token, "LIKE"))
            op = Node::Operator::Like;
        // Taken only when it is an operator, so that the error otherwise points at the token
        // standing in its place.
        if (op)
            take();
        return op;
    }

    // "[c]", "[d]", "[cd]": letters in any order, each at most once.
    bool parseModifiers(Node& node)
    {
        if (!isSymbol(peek(), "["))
            return true;
        take();
        const Token letters = take();
        if (letters.type != Token::Type::Identifier || !isSymbol(peek(), "]")) {
            fail(QStringLiteral("bad comparison modifier"));
            return false;
        }
        take();
        for (const QChar c : letters.text) {
            // A letter other than c or d also picks the diacritic flag here, but is refused below
            // before the flag is set. In "cc" the second c finds its flag already set and is
            // refused too.
            bool& flag = c == QLatin1Char('c') ? node.caseInsensitive : node.diacriticInsensitive;
            if ((c != QLatin1Char('c') && c != QLatin1Char('d')) || flag) {
                fail(QStringLiteral("bad comparison modifier '%1'").arg(letters.text));
                return false;
            }
            flag = true;
        }
        return true;
    }

    std::shared_ptr<const Node> parseComparison()
    {
        const Token attribute = peek();
        if (attribute.type != Token::Type::Identifier)
            return fail(QStringLiteral("expected an attribute"));
        // Names are matched with their exact case, unlike keywords. Refusing an unknown one here
        // makes a misspelt name a parse error instead of a predicate that matches nothing.
        if (!MetadataPredicate::comparableAttributes().contains(attribute.text))
            return fail(QStringLiteral("unknown attribute '%1'").arg(attribute.text));
        take();
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Compare;
        node->attribute = attribute.text;
        const auto op = parseOperator();
        if (!op)
            return fail(QStringLiteral("expected a comparison operator"));
        node->op = *op;
        if (!parseModifiers(*node))
            return nullptr;
        const Token value = peek();
        QString text;
        if (value.type == Token::Type::String) {
            text = value.text;
        } else if (value.type == Token::Type::Argument) {
            // Arguments are used up in the order of the "%@" tokens.
            if (m_nextArgument >= m_arguments.size())
                return fail(QStringLiteral("missing argument for %@"));
            text = m_arguments.at(m_nextArgument++);
        } else {
            return fail(QStringLiteral("expected a quoted value or %@"));
        }
        take();
        // Folded once here rather than for each file. It has to come before likeExpression(),
        // which copies the folded text into the pattern.
        node->value = fold(text, node->caseInsensitive, node->diacriticInsensitive);
        if (node->op == Node::Operator::Like)
            node->likePattern = likeExpression(node->value);
        m_attributes->insert(node->attribute);
        return node;
    }

    std::vector<Token> m_tokens;
    size_t m_index = 0;
    // A reference, so the caller's list must outlive the parser.
    const QStringList& m_arguments;
    qsizetype m_nextArgument = 0;
    QString m_error;
    QSet<QString>* m_attributes = nullptr;
};

// The values one evaluation compares, each read and folded once: a
// predicate that compares one attribute several times (a name against
// several endings) would otherwise read and fold it for each comparison,
// and every walked file is evaluated.
class Evaluation {
public:
    explicit Evaluation(const MetadataPredicate::AttributeReader& reader)
        : m_reader(reader)
    {
    }

    // The node's attribute, folded as the node compares it; none when the
    // file has no such attribute.
    const QString* value(const Node& node)
    {
        for (std::size_t index = 0; index < m_count; ++index) {
            const Known& known = m_known[index];
            // Both flags belong to the key: a name compared with [c] and again with [cd] takes two
            // slots. Comparing the addresses first saves a string comparison when the same node
            // asks again.
            if (known.caseInsensitive == node.caseInsensitive && known.diacriticInsensitive == node.diacriticInsensitive
                && (known.attribute == &node.attribute || *known.attribute == node.attribute))
                return known.missing ? nullptr : &known.value;
        }
        const QString raw = m_reader(node.attribute);
        // With five different keys the first four fill m_known and the fifth goes to m_beyond,
        // which the loop above does not search, so it is read again each time.
        Known* slot = m_count < m_known.size() ? &m_known[m_count++] : &m_beyond;
        slot->attribute = &node.attribute;
        slot->caseInsensitive = node.caseInsensitive;
        slot->diacriticInsensitive = node.diacriticInsensitive;
        // Only a null string means missing; an empty one is a value and can be compared. The
        // missing state is kept as well, so the reader is not asked again.
        slot->missing = raw.isNull();
        slot->value = slot->missing ? QString() : fold(raw, node.caseInsensitive, node.diacriticInsensitive);
        return slot->missing ? nullptr : &slot->value;
    }

private:
    struct Known {
        // Points into the node, so the tree must outlive the evaluation.
        const QString* attribute = nullptr;
        bool caseInsensitive = false;
        bool diacriticInsensitive = false;
        bool missing = true;
        QString value;
    };

    const MetadataPredicate::AttributeReader& m_reader;
    // Predicates compare a few attributes; more than these are read again
    // at each comparison.
    std::array<Known, 4> m_known;
    Known m_beyond;
    std::size_t m_count = 0;
};

bool evaluateNode(const Node& node, Evaluation& evaluation)
{
    switch (node.kind) {
    case Node::Kind::True:
        return true;
    case Node::Kind::False:
        return false;
    case Node::Kind::And:
        // The right side is not evaluated when the left one decides, so its attributes are not
        // read either; writing the cheaper comparison first saves work.
        return evaluateNode(*node.children[0], evaluation) && evaluateNode(*node.children[1], evaluation);
    case Node::Kind::Or:
        return evaluateNode(*node.children[0], evaluation) || evaluateNode(*node.children[1], evaluation);
    case Node::Kind::Not:
        // Negation also turns round the result for a missing attribute: without a bundle
        // identifier, "NOT (id == 'a')" holds while "id != 'a'" does not.
        return !evaluateNode(*node.children[0], evaluation);
    case Node::Kind::Compare:
        break;
    }
    // A file without the attribute matches no comparison, not even "!=".
    const QString* folded = evaluation.value(node);
    if (!folded)
        return false;
    const QString& value = *folded;
    switch (node.op) {
    case Node::Operator::Equal:
        return value == node.value;
    case Node::Operator::NotEqual:
        return value != node.value;
    case Node::Operator::BeginsWith:
        return value.startsWith(node.value);
    case Node::Operator::EndsWith:
        return value.endsWith(node.value);
    case Node::Operator::Contains:
        return value.contains(node.value);
    case Node::Operator::Like:
        return node.likePattern.match(value).hasMatch();
    }
    return false;
}

} // namespace

MetadataPredicate MetadataPredicate::predicateWithFormat(const QString& format, const QStringList& arguments)
{
    MetadataPredicate predicate;
    predicate.m_format = format;
    // The format and arguments are kept even when parsing fails, so the caller can still read back
    // what was given.
    predicate.m_arguments = arguments;
    auto tokens = tokenize(format, &predicate.m_error);
    if (!tokens)
        return predicate;
    if (tokens->size() == 1) {
        predicate.m_error = QStringLiteral("empty predicate");
        return predicate;
    }
    Parser parser(std::move(*tokens), arguments);
    predicate.m_root = parser.parse(&predicate.m_error, &predicate.m_attributes);
    // Parsing may have collected names before it failed; an invalid predicate refers to none.
    if (!predicate.m_root)
        predicate.m_attributes.clear();
    return predicate;
}

bool MetadataPredicate::evaluate(const AttributeReader& reader) const
{
    if (!m_root)
        return false;
    // Made anew for each call, so no value carries over from one file to the next. The walk in
    // MetadataQuery.cpp shares one predicate among its slices, so such per-file state must stay
    // out of the predicate.
    Evaluation evaluation(reader);
    return evaluateNode(*m_root, evaluation);
}

// The parser refuses any name not listed here. A name added must also be answered by
// Candidate::attribute() in MetadataQuery.cpp, which gives a null string for names it does not
// know, so that comparisons on it would never match.
const QStringList& MetadataPredicate::comparableAttributes()
{
    static const QStringList attributes { MetadataAttributes::FSName, MetadataAttributes::DisplayName,
        MetadataAttributes::Path, MetadataAttributes::CFBundleIdentifier, MetadataAttributes::ContentType };
    return attributes;
}

} // namespace Platform
