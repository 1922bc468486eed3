/*
 * Rewrites the bytes of a knowledge base, parses them into a DOM tree and hands out one reader per
 * section. The rewrite comes first because an XML parser would decode references and normalise
 * white space; a small scanner walks the markup piece by piece and escapes only what the parser
 * would change. It does not check well-formedness in full, but leaves most of that to the parser.
 * Section readers are created on first request and then shared.
 */
#include "Model/KnowledgeBase/KBXMLDocument.h"

#include "Model/KnowledgeBase/KBXMLCommon.h"

#include <QByteArrayView>

namespace {

bool isReferenceChar(char c)
{
    // Plain char may be signed, so the cast is needed for the test that admits bytes of multi-byte
    // UTF-8 names.
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':'
        || c == '.' || c == '-' || c == '#' || u >= 0x80;
}

// True when data[at] is an "&" that starts a reference "&name;" or "&#…;".
bool startsReference(const QByteArray& data, qsizetype at)
{
    // For "&amp;" the scan runs from "a" to the ";" and succeeds; "& b" and "&;" fail because no
    // name character follows the "&".
    qsizetype end = at + 1;
    while (end < data.size() && isReferenceChar(data.at(end))) {
        ++end;
    }
    return end > at + 1 && end < data.size() && data.at(end) == ';';
}

bool startsAt(const QByteArray& data, qsizetype at, const char* text)
{
    // The position must lie within the data, as sliced() requires; the scanner's loop condition
    // sees to that.
    return QByteArrayView(data).sliced(at).startsWith(QByteArrayView(text));
}

qsizetype endOf(const QByteArray& data, qsizetype from, const char* terminator)
{
    // Gives the position just past the terminator. An unterminated piece runs to the end of the
    // data, which ends the scanner's loop and leaves the error to the parser.
    const qsizetype found = data.indexOf(terminator, from);
    return found < 0 ? data.size() : found + qstrlen(terminator);
}

// Copies a start or end tag; inside attribute values references are escaped
// and white space is kept by writing it as character references.
qsizetype copyTag(const QByteArray& data, qsizetype from, QByteArray& out, bool& selfClosing)
{
    // Holds the open quote character, or 0 outside a value. A ">" or the other kind of quote
    // inside a value therefore does not end anything.
    char quote = 0;
    for (qsizetype at = from; at < data.size(); ++at) {
        const char c = data.at(at);
        if (quote) {
            if (c == quote) {
                quote = 0;
                out += c;
            } else if (c == '&' && startsReference(data, at)) {
                // Only the "&" is replaced; the rest follows in later rounds. "&lt;" becomes
                // "&amp;lt;", which the parser decodes back to "&lt;". An "&" that starts no
                // reference is copied unchanged, for the parser to reject.
                out += "&amp;";
            } else if (c == '\t') {
                out += "&#9;";
            } else if (c == '\n') {
                out += "&#10;";
            } else if (c == '\r') {
                out += "&#13;";
            } else {
                out += c;
            }
            continue;
        }
        out += c;
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = at > from && data.at(at - 1) == '/';
            return at + 1;
        }
    }
    // Reached when the data ends before the tag's ">".
    selfClosing = false;
    return data.size();
}

bool appendTextAsCData(const QByteArray& text, QByteArray& out)
{
    // This has to be checked before wrapping: inside CDATA a stray "&" is legal, so the parser
    // would no longer notice it.
    for (qsizetype at = text.indexOf('&'); at >= 0; at = text.indexOf('&', at + 1)) {
        if (!startsReference(text, at)) {
            return false;
        }
    }
    QByteArray safe = text;
    // A "]]>" in the text would close the section early. "a]]>b" is split into two sections
    // holding "a]]" and ">b", which elementText joins again.
    safe.replace("]]>", "]]]]><![CDATA[>");
    out += "<![CDATA[";
    out += safe;
    out += "]]>";
    return true;
}

} // namespace

// Each round handles one piece, either text up to the next "<" or one whole markup construct, and
// sets next just past it. The order of the tests matters: comments and CDATA also begin with "<!"
// and must be recognised before that prefix is refused.
std::optional<QByteArray> KBXMLDocument::protectRawText(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() + data.size() / 4);
    int depth = 0;
    qsizetype at = 0;
    while (at < data.size()) {
        qsizetype next = 0;
        if (data.at(at) != '<') {
            next = data.indexOf('<', at);
            next = next < 0 ? data.size() : next;
            const QByteArray text = data.mid(at, next - at);
            // The depth is above 0 only inside the root. CDATA is not allowed outside it, so white
            // space around the root must not be wrapped.
            if (depth > 0) {
                if (!appendTextAsCData(text, out)) {
                    return std::nullopt;
                }
            } else {
                out += text; // outside the root the reader judges it as it is
            }
        } else if (startsAt(data, at, "<!--")) {
            // The search starts behind the opening mark, so that the dashes of "<!--" cannot count
            // as part of the closing one.
            next = endOf(data, at + 4, "-->");
            out += data.mid(at, next - at);
        } else if (startsAt(data, at, "<![CDATA[")) {
            next = endOf(data, at + 9, "]]>");
            out += data.mid(at, next - at);
        } else if (startsAt(data, at, "<?")) {
            next = endOf(data, at + 2, "?>");
            out += data.mid(at, next - at);
        } else if (startsAt(data, at, "<!")) {
            // A DOCTYPE is the one way defaults and entities get into the
            // attributes; the knowledge base never needs one.
            return std::nullopt;
        } else {
            const bool endTag = startsAt(data, at, "</");
            bool selfClosing = false;
            next = copyTag(data, at, out, selfClosing);
            if (endTag) {
                // Self-closing tags leave the depth alone, as no end tag will follow to lower it
                // again. The 129th start tag open at once is refused.
                --depth;
            } else if (!selfClosing && ++depth > MaxDepth) {
                return std::nullopt;
            }
        }
        at = next;
    }
    return out;
}

std::shared_ptr<KBXMLDocument> KBXMLDocument::initWithData(const QByteArray& data)
{
    if (data.isEmpty()) {
        return nullptr;
    }
    std::optional<QByteArray> protectedText = protectRawText(data);
    if (!protectedText) {
        return nullptr;
    }
    QDomDocument tree;
    // The false turns namespace processing off, so tag and attribute names stay as written, prefix
    // included.
    const bool parsed = static_cast<bool>(tree.setContent(*protectedText, false));
    // The text is the decoded knowledge base; do not leave a copy behind.
    protectedText->fill('\0');
    if (!parsed) {
        return nullptr;
    }
    const QDomElement root = tree.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("base")) {
        return nullptr;
    }
    return std::make_shared<KBXMLDocument>(tree);
}

// QDom objects are handles to shared nodes, so nothing is cloned here and the root refers into the
// kept tree.
KBXMLDocument::KBXMLDocument(const QDomDocument& parsedTree)
    : m_parsedTree(parsedTree)
    , m_root(parsedTree.documentElement())
{
}

template <typename Reader>
std::shared_ptr<Reader> KBXMLDocument::section(std::shared_ptr<Reader>& cache, const char* name)
{
    // The cache parameter is the caller's own member. A missing section leaves it null, so the
    // lookup is repeated on the next call.
    if (!cache) {
        cache = Reader::initWithElement(KBXMLCommon::firstChildElementNamed(m_root, QString::fromLatin1(name)));
    }
    return cache;
}

std::shared_ptr<KBXMLRules> KBXMLDocument::rules()
{
    return section(m_rules, "rules");
}

std::shared_ptr<KBXMLSeparators> KBXMLDocument::separators()
{
    return section(m_separators, "separators");
}

std::shared_ptr<KBXMLDomains> KBXMLDocument::domains()
{
    return section(m_domains, "domains");
}

std::shared_ptr<KBXMLDomainGroups> KBXMLDocument::domainGroups()
{
    return section(m_domainGroups, "domainGroups");
}

std::shared_ptr<KBXMLCustomDomains> KBXMLDocument::customDomains()
{
    // Names are compared with case, and this section is spelled with a capital "C", unlike
    // "customScripts".
    return section(m_customDomains, "CustomDomains");
}

std::shared_ptr<KBXMLCustomScripts> KBXMLDocument::customScripts()
{
    return section(m_customScripts, "customScripts");
}

std::shared_ptr<KBXMLSystemSkipList> KBXMLDocument::systemSkipList()
{
    return section(m_systemSkipList, "skipList");
}
