/*
 * Checks a tree that stores file paths by their components and tells whether a path is stored or
 * leads to a stored one, which stored path encloses it, and which ones lie below it. Most tests
 * build a tree from a list with treeOf(), change or query it, and compare results as sets, since
 * the order of lists is not defined. Removing a path takes its subtree and prunes folders that no
 * longer lead anywhere. The root is a special case: it is contained even in an empty tree, and
 * neither it nor its mark can be removed.
 */
#include "Model/AppDependenciesSearch/BundleFilePathPrefixTree.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <vector>

namespace BundleFilePathPrefixTreeTestFile {

namespace {

// Lists come in no defined order.
QSet<QString> asSet(const QStringList& paths)
{
    // The set also swallows duplicates, so a path returned twice would go unnoticed here;
    // AllAndTopLevelPaths compares the sizes for that reason.
    return QSet<QString>(paths.begin(), paths.end());
}

BundleFilePathPrefixTree treeOf(const QStringList& paths)
{
    BundleFilePathPrefixTree tree;
    for (const QString& path : paths)
        tree.addPath(path);
    return tree;
}

const QString kNone; // a null text: no stored prefix

} // namespace

TEST(BundleFilePathPrefixTreeTest, EmptyTree)
{
    const BundleFilePathPrefixTree tree;
    // The root exists with nothing stored, and an empty text is another spelling of it. It is not
    // marked as stored, though, so no prefix is found below.
    EXPECT_TRUE(tree.containsPath("/"));
    EXPECT_TRUE(tree.containsPath(""));
    EXPECT_FALSE(tree.containsPath("/a"));
    for (const char* path : { "", "/", "/a", "a/b" }) {
        EXPECT_TRUE(tree.terminatorPrefixForPath(path).isNull()) << path;
        EXPECT_FALSE(tree.hasTerminatorPrefixForPath(path)) << path;
    }
    EXPECT_TRUE(tree.getAllPaths().isEmpty());
    EXPECT_TRUE(tree.getTopLevelPaths().isEmpty());
    EXPECT_TRUE(tree.subpathsForPath("/").isEmpty());
}

TEST(BundleFilePathPrefixTreeTest, SpellingsOfOnePathAreOnePath)
{
    for (const char* spelling : { "/a/b", "/a/b/", "//a///b", "a/b", "a/b//" }) {
        // The spelling and the plain form go into the same tree; if they were kept apart, two
        // paths would come back.
        const auto tree = treeOf({ spelling, "/a/b" });
        EXPECT_EQ(tree.getAllPaths(), QStringList { "/a/b" }) << spelling;
    }
    // "." and ".." are names like any other; nothing is resolved.
    const auto tree = treeOf({ "/a/../b", "/a/./c" });
    EXPECT_EQ(asSet(tree.getAllPaths()), (QSet<QString> { "/a/../b", "/a/./c" }));
    // Resolving the stored paths would have given /b and /a/c, and the tree must know neither.
    EXPECT_FALSE(tree.containsPath("/b"));
    EXPECT_FALSE(tree.hasTerminatorPrefixForPath("/a/c"));
}

TEST(BundleFilePathPrefixTreeTest, Queries)
{
    // With /a/b/c stored, /a/b/c/d is not contained, yet /a/b/c encloses it. /a/b/cd has no
    // prefix, because names are compared whole and not letter by letter.
    const struct {
        QStringList stored;
        QString path;
        // True for a stored path and for a folder on the way to one, false once the path goes on
        // beyond what is stored.
        bool contains;
        // The topmost stored path that equals or encloses the asked one: with /a/b and /a/b/c
        // stored, /a/b/c/d gives /a/b. It comes back in the spelling it was stored with, even if
        // the question used another normal form.
        QString prefix; // null: none
        // Stored paths strictly below the asked one; a stored path does not list itself.
        QSet<QString> subpaths;
    } cases[] = {
        { { "/a/b/c" }, "/a", true, kNone, { "/a/b/c" } },
        { { "/a/b/c" }, "/a/b", true, kNone, { "/a/b/c" } },
        { { "/a/b/c" }, "/a/b/c", true, "/a/b/c", {} },
        { { "/a/b/c" }, "/a/b/c/", true, "/a/b/c", {} },
        { { "/a/b/c" }, "/a/b/c/d", false, "/a/b/c", {} },
        { { "/a/b/c" }, "/a/b/cd", false, kNone, {} },
        { { "/a/b/c" }, "/x", false, kNone, {} },
        { { "/a/b/c" }, "/", true, kNone, { "/a/b/c" } },
        { { "/a/b/c" }, "", true, kNone, { "/a/b/c" } },
        { { "/a/b/c" }, "a/b", true, kNone, { "/a/b/c" } },
        { { "/a/b", "/a/b/c" }, "/a/b/c/d", false, "/a/b", {} },
        { { "/a/b", "/a/b/c" }, "/a/b", true, "/a/b", { "/a/b/c" } },
        { { "/a", "/a/b", "/a/b/c" }, "/a", true, "/a", { "/a/b", "/a/b/c" } },
        { { "/a/b", "/a/c", "/d" }, "/a", true, kNone, { "/a/b", "/a/c" } },
        // Case counts; Unicode normalisation form does not.
        { { "/Apps/x" }, "/apps/x", false, kNone, {} },
        { { "/Apps/x", "/apps/y" }, "/apps", true, kNone, { "/apps/y" } },
        { { QString::fromUtf8("/Caf\u00e9/x") }, QString::fromUtf8("/Cafe\u0301/x"), true,
            QString::fromUtf8("/Caf\u00e9/x"), {} },
        { { QString::fromUtf8("/Cafe\u0301/x") }, QString::fromUtf8("/Caf\u00e9"), true, kNone,
            { QString::fromUtf8("/Cafe\u0301/x") } },
        // A stored root encloses everything.
        { { "/" }, "/a/b", false, "/", {} },
        { { "/" }, "", true, "/", {} },
        { { "/", "/a/b" }, "/", true, "/", { "/a/b" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.stored.join(",") + " ? " + c.path).toStdString());
        const auto tree = treeOf(c.stored);
        EXPECT_EQ(tree.containsPath(c.path), c.contains);
        EXPECT_EQ(tree.terminatorPrefixForPath(c.path), c.prefix);
        // Qt treats a null and an empty text as equal, so the comparison above would accept an
        // empty prefix for none; this line tells them apart.
        EXPECT_EQ(tree.terminatorPrefixForPath(c.path).isNull(), c.prefix.isNull());
        EXPECT_EQ(tree.hasTerminatorPrefixForPath(c.path), !c.prefix.isNull());
        EXPECT_EQ(asSet(tree.subpathsForPath(c.path)), c.subpaths);
    }
}

TEST(BundleFilePathPrefixTreeTest, AllAndTopLevelPaths)
{
    // The first two rows add the same paths in opposite order and expect the same answer. A path
    // is top level when no stored one lies above it: /a/c/d drops out because of /a/c, while /a/b,
    // /a/c and /e stay. The ~ is an ordinary name, so ~/Library comes back as /~/Library.
    const struct {
        QStringList stored;
        QSet<QString> all;
        QSet<QString> topLevel;
    } cases[] = {
        { { "/a", "/a/b", "/a/b/c" }, { "/a", "/a/b", "/a/b/c" }, { "/a" } },
        { { "/a/b/c", "/a/b", "/a" }, { "/a", "/a/b", "/a/b/c" }, { "/a" } },
        { { "/a/b", "/a/c", "/a/c/d", "/e" }, { "/a/b", "/a/c", "/a/c/d", "/e" }, { "/a/b", "/a/c", "/e" } },
        { { "/Library/Caches", "/Library/Caches/x", "~/Library" },
            { "/Library/Caches", "/Library/Caches/x", "/~/Library" }, { "/Library/Caches", "/~/Library" } },
        { { "/", "/a" }, { "/", "/a" }, { "/" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.join(",").toStdString());
        const auto tree = treeOf(c.stored);
        const QStringList all = tree.getAllPaths();
        EXPECT_EQ(all.size(), c.all.size()); // each stored path once
        EXPECT_EQ(asSet(all), c.all);
        EXPECT_EQ(asSet(tree.getTopLevelPaths()), c.topLevel);
    }
}

TEST(BundleFilePathPrefixTreeTest, Removing)
{
    // Removing /a/b/c next to a stored /a/d also takes /a/b, which then leads nowhere, but keeps
    // /a for the sake of /a/d. Removing /a/b, a mere folder on the way, takes the stored /a/b/c
    // with it. A path the tree does not hold changes nothing.
    const struct {
        const char* what;
        QStringList stored;
        QString removed;
        QSet<QString> left;
        QStringList present; // containsPath YES after removal
        QStringList absent; // containsPath NO after removal
    } cases[] = {
        { "only path", { "/a/b/c" }, "/a/b/c", {}, { "/" }, { "/a", "/a/b" } },
        { "prunes up to a stored folder", { "/a", "/a/b/c" }, "/a/b/c", { "/a" }, { "/a" }, { "/a/b" } },
        { "prunes up to a folder with other children", { "/a/b/c", "/a/d" }, "/a/b/c/", { "/a/d" }, { "/a" },
            { "/a/b" } },
        { "takes the subtree", { "/a/b", "/a/c", "/x" }, "/a", { "/x" }, { "/x" }, { "/a", "/a/b", "/a/c" } },
        { "a folder on the way", { "/a/b/c" }, "/a/b", {}, {}, { "/a" } },
        { "keeps the stored parent", { "/a/b", "/a/b/c" }, "//a/b/c", { "/a/b" }, { "/a/b" }, { "/a/b/c" } },
        { "unknown path", { "/a/b" }, "/a/x", { "/a/b" }, { "/a", "/a/b" }, {} },
        { "below a stored path", { "/a/b" }, "/a/b/c", { "/a/b" }, { "/a/b" }, {} },
        { "other case", { "/Apps" }, "/apps", { "/Apps" }, { "/Apps" }, {} },
        { "other normal form", { QString::fromUtf8("/Caf\u00e9") }, QString::fromUtf8("/Cafe\u0301"), {}, {},
            { QString::fromUtf8("/Caf\u00e9") } },
        { "root is never removed", { "/a" }, "/", { "/a" }, { "/a" }, {} },
        { "nor its mark", { "/" }, "", { "/" }, { "/" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tree = treeOf(c.stored);
        tree.removePath(c.removed);
        EXPECT_EQ(asSet(tree.getAllPaths()), c.left);
        for (const QString& path : c.present)
            EXPECT_TRUE(tree.containsPath(path)) << path.toStdString();
        for (const QString& path : c.absent)
            EXPECT_FALSE(tree.containsPath(path)) << path.toStdString();
    }
}

TEST(BundleFilePathPrefixTreeTest, StoredRootStaysAfterRemoval)
{
    auto tree = treeOf({ "/" });
    // The attempt has no effect, so the root goes on enclosing even /a/b, which was never added.
    tree.removePath("/");
    for (const char* path : { "", "/", "/a/b" })
        EXPECT_EQ(tree.terminatorPrefixForPath(path), "/") << path;
    EXPECT_EQ(tree.getAllPaths(), QStringList { "/" });
}

TEST(BundleFilePathPrefixTreeTest, MarksSurviveAddsAboveAndBelow)
{
    BundleFilePathPrefixTree tree;
    tree.addPath("/a/b");
    tree.addPath("/a/b/c");
    // /a is in the tree already as a folder on the way to /a/b; adding it must mark it and leave
    // the paths below alone.
    tree.addPath("/a");
    tree.addPath("/a/b");
    EXPECT_EQ(asSet(tree.getAllPaths()), (QSet<QString> { "/a", "/a/b", "/a/b/c" }));
    // Removing the deepest path leaves the two above it stored.
    tree.removePath("/a/b/c");
    EXPECT_EQ(asSet(tree.getAllPaths()), (QSet<QString> { "/a", "/a/b" }));
    // Both /a and /a/b enclose this path, and the topmost wins.
    EXPECT_EQ(tree.terminatorPrefixForPath("/a/b/z"), "/a");
    // A path added again after its removal is stored anew.
    tree.removePath("/a");
    EXPECT_TRUE(tree.getAllPaths().isEmpty());
    tree.addPath("/a/b/c");
    // /a and /a/b are needed again as folders on the way, but without the marks they had before
    // the removal.
    EXPECT_EQ(tree.getAllPaths(), QStringList { "/a/b/c" });
}

// A moved tree keeps its paths: owners hold their tree by value.
TEST(BundleFilePathPrefixTreeTest, MovedTreeKeepsItsPaths)
{
    auto tree = treeOf({ "/a/b", "/c" });
    BundleFilePathPrefixTree moved(std::move(tree));
    EXPECT_EQ(moved.terminatorPrefixForPath("/a/b/x"), "/a/b");
    moved.removePath("/a/b");
    EXPECT_EQ(moved.getAllPaths(), QStringList { "/c" });
    // Pruning works in the moved tree too: with /a/b gone, nothing keeps /a.
    EXPECT_FALSE(moved.containsPath("/a"));
}

} // namespace BundleFilePathPrefixTreeTestFile
