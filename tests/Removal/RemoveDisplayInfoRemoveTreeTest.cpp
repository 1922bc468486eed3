// The size of a removal job: each path counts once, with its last size.

#include "Model/Removal/RemoveDisplayInfoRemoveTree.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace RemoveDisplayInfoRemoveTreeTestFile {

namespace {

QUrl file(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

TEST(RemoveDisplayInfoRemoveTreeTest, EachPathCountsOnceWithTheSizeGivenLast)
{
    // One row of the table: the calls to make in order, and the sum the tree must show after the
    // last one.
    struct Case {
        const char* name;
        std::vector<std::pair<QString, int64_t>> paths;
        int64_t total;
    };
    // The same accented name in two spellings: one code point, or a plain e with a combining
    // accent. As raw strings they differ, so the total of 6 is reached only if both are taken for
    // one path.
    const QString composed = QStringLiteral("/a/caf\u00e9");
    const QString decomposed = QStringLiteral("/a/cafe\u0301");
    const std::vector<Case> cases {
        { "empty", {}, 0 },
        { "same path twice", { { "/a/b", 10 }, { "/a/b", 7 } }, 7 },
        { "folder and a file inside it", { { "/a", 10 }, { "/a/b", 3 } }, 13 },
        { "two files, folder only passed", { { "/a/b", 10 }, { "/a/c", 5 } }, 15 },
        { "size 0 adds nothing", { { "/a/b", 0 }, { "/a/c", 5 } }, 5 },
        { "case makes two names", { { "/a/Name", 4 }, { "/a/name", 6 } }, 10 },
        { "composed and decomposed accents are one name", { { composed, 4 }, { decomposed, 6 } }, 6 },
        { "doubled and trailing slashes", { { "/a//b/", 3 }, { "/a/b", 9 } }, 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, so no size is carried into the next sum.
        RemoveDisplayInfoRemoveTree tree;
        for (const auto& [path, size] : c.paths)
            tree.addURL(file(path), size);
        EXPECT_EQ(tree.calculateTotalSizeSuitableForDisplay(), c.total);
    }
}

TEST(RemoveDisplayInfoRemoveTreeTest, AURLWithoutComponentsRecordsOnTheRootAndDeepTreesNeedNoStack)
{
    RemoveDisplayInfoRemoveTree tree;
    // An empty URL has no path components, so both sizes land in one place: 8 replaces 5 and the
    // total is not 13.
    tree.addURL(QUrl(), 5);
    tree.addURL(QUrl(), 8);
    EXPECT_EQ(tree.calculateTotalSizeSuitableForDisplay(), 8);

    // Only the last of the 2000 nested folders gets a size, so the total grows from 8 to 10.
    QString deep;
    for (int level = 0; level < 2000; ++level)
        deep += QStringLiteral("/d");
    tree.addURL(file(deep), 2);
    EXPECT_EQ(tree.calculateTotalSizeSuitableForDisplay(), 10);
}

} // namespace RemoveDisplayInfoRemoveTreeTestFile
