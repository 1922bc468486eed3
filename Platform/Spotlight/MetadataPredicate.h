#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Platform {

// The attribute names a metadata query understands.
struct MetadataAttributes {
    static inline const QString Path = QStringLiteral("kMDItemPath");
    static inline const QString FSName = QStringLiteral("kMDItemFSName");
    static inline const QString DisplayName = QStringLiteral("kMDItemDisplayName");
    static inline const QString FSSize = QStringLiteral("kMDItemFSSize");
    static inline const QString LogicalSize = QStringLiteral("kMDItemLogicalSize");
    static inline const QString PhysicalSize = QStringLiteral("kMDItemPhysicalSize");
    static inline const QString CFBundleIdentifier = QStringLiteral("kMDItemCFBundleIdentifier");
    static inline const QString ContentType = QStringLiteral("kMDItemContentType");
    static inline const QString LastUsedDate = QStringLiteral("kMDItemLastUsedDate");
};

// A query predicate over the text attributes of a file, parsed from the
// format the program writes, e.g.
//     kMDItemFSName ENDSWITH[c] '.app' && kMDItemCFBundleIdentifier == %@
// docs/spotlight.md describes the grammar. A format that does not parse
// gives an invalid predicate (with the reason); evaluating it matches
// nothing. Values given as arguments replace each "%@" as whole values, so
// no quote or operator inside them can change the predicate.
class MetadataPredicate {
public:
    // The value of an attribute of the file being tested; a null QString
    // when the file has no such attribute.
    using AttributeReader = std::function<QString(const QString& attribute)>;

    MetadataPredicate() = default;
    static MetadataPredicate predicateWithFormat(const QString& format, const QStringList& arguments = {});

    bool isValid() const { return m_root != nullptr; }
    const QString& errorDescription() const { return m_error; }
    const QString& predicateFormat() const { return m_format; }
    // The values given for the format's "%@", in order.
    const QStringList& arguments() const { return m_arguments; }

    bool evaluate(const AttributeReader& reader) const;

    // The attributes the predicate reads, so that a search reads no more.
    const QSet<QString>& referencedAttributes() const { return m_attributes; }

    // The text attributes a predicate may compare.
    static const QStringList& comparableAttributes();

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    QString m_format;
    QStringList m_arguments;
    QString m_error;
    QSet<QString> m_attributes;
};

} // namespace Platform
