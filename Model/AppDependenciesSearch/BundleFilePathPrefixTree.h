#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>

// A set of file-system paths kept as a tree of path components. It answers,
// at one hash lookup per component: is a path or a folder that encloses it
// stored, which stored paths lie below a folder, which are outermost.
//
// Paths are cut at every "/" with empty pieces dropped, so "/a/b/",
// "//a///b" and "a/b" are one path; "." and ".." are ordinary names.
// Components compare case-sensitively but without regard to Unicode
// normalisation form. Every returned path is "/" or "/c1/…/cn".
//
// No lock: each owner uses its tree from one thread at a time.
class BundleFilePathPrefixTree {
public:
    BundleFilePathPrefixTree();
    ~BundleFilePathPrefixTree();
    BundleFilePathPrefixTree(BundleFilePathPrefixTree&&) noexcept;
    BundleFilePathPrefixTree& operator=(BundleFilePathPrefixTree&&) noexcept;

    // Stores the path; "/" (or the empty path) marks the root itself.
    // Answers whether stored paths lie below it, as subpathsForPath would.
    bool addPath(const QString& path);
    // Drops the path and everything stored below it, then the folders that
    // were there only for it. The root is never removed.
    void removePath(const QString& path);
    // True when the path is stored or is a folder on the way to a stored
    // path; the root always exists.
    bool containsPath(const QString& path) const;
    // Every stored path strictly below the path, the path itself excluded.
    QStringList subpathsForPath(const QString& path) const;
    bool hasTerminatorPrefixForPath(const QString& path) const;
    // Nothing stored.
    bool isEmpty() const;
    // The shortest stored path that equals or encloses the path; null when
    // there is none.
    QString terminatorPrefixForPath(const QString& path) const;
    QStringList getAllPaths() const;
    // The stored paths that no other stored path encloses.
    QStringList getTopLevelPaths() const;

private:
    struct PathPrefixTreeNode;

    PathPrefixTreeNode* nodeForPath(const QString& path) const;
    static void removeNode(PathPrefixTreeNode* node);
    static QString pathOfNode(const PathPrefixTreeNode* node);
    static void collectPaths(const PathPrefixTreeNode* node, bool topLevelOnly, QStringList& paths);

    std::unique_ptr<PathPrefixTreeNode> m_rootNode;
};
