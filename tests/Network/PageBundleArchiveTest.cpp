/*
 * Checks that page bundles unpack into their version folder and that a bad archive is refused
 * without writing outside it. The fixture builds ZIP bytes from a list of entries, saves them
 * inside the folder as a download would be, and unpacks them there. A separate test covers the
 * rules for entry names on their own. The others look at the files on disk, since the return value
 * alone would not show a file that had escaped.
 */
#include "Network/PageBundleArchive.h"
#include "TestZip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace PageBundleArchiveTestFile {

namespace {

using TestZip::Entry;

class PageBundleArchiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(folder()));
    }

    // The folder lies two levels below the temporary root, so that paths climbing out of it still
    // end where everything() looks. From here "../escape.txt" leads to parent/escape.txt, and
    // "img/../../../escape.txt" to escape.txt in the root.
    QString folder() const { return m_root.filePath(QStringLiteral("parent/News2_v3")); }

    bool unpack(const QList<Entry>& entries, PageBundleArchive::Limits limits = {})
    {
        const QByteArray bytes = TestZip::archive(entries);
        EXPECT_FALSE(bytes.isEmpty());
        return unpackBytes(bytes, limits);
    }

    bool unpackBytes(const QByteArray& bytes, PageBundleArchive::Limits limits = {})
    {
        const QString archive = QDir(folder()).filePath(QStringLiteral("tmp_download_v3"));
        QFile file(archive);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out the buffered bytes; the unpacker opens the file by its path and would
        // otherwise find it incomplete.
        file.close();
        // The archive lies in the very folder it is unpacked into. Its name is passed along, and
        // an entry of that name is refused, as it would overwrite the archive while it is being
        // read.
        return PageBundleArchive::unpackArchive(archive, folder(), QStringLiteral("tmp_download_v3"), limits);
    }

    // Every entry under the temporary root, relative to it.
    QStringList everything() const
    {
        QStringList found;
        QDirIterator it(m_root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(m_root.path()).relativeFilePath(it.next());
        found.sort();
        return found;
    }

    QTemporaryDir m_root;
};

} // namespace

TEST(PageBundleArchiveNames, EntryPathsAreStandardisedOrRefused)
{
    struct Case {
        QByteArray name;
        const char* path; // null: refused
    };
    // Parts that are empty or a single dot are dropped, so "./img//logo.png" becomes
    // "img/logo.png", and a name with nothing left is refused. A part that is exactly ".." is
    // refused even where the path would stay inside, as in "img/..", while dots within a name are
    // fine. The last name needs its length of 8, because without it the text would end at the zero
    // byte and read as the harmless "nul".
    const Case cases[] = {
        { "news.html", "news.html" },
        { "img/logo.png", "img/logo.png" },
        { "./img//logo.png", "img/logo.png" },
        { "img/", "img" },
        { "a..b/c...png", "a..b/c...png" },
        { "/etc/passwd", nullptr },
        { "//x", nullptr },
        { "../escape.txt", nullptr },
        { "img/../../escape.txt", nullptr },
        { "img/..", nullptr },
        { "..", nullptr },
        { "", nullptr },
        { "./", nullptr },
        { "/", nullptr },
        { "bad\xff\xfename", nullptr },
        { QByteArray("nul\0name", 8), nullptr },
    };
    for (const Case& c : cases) {
        const std::optional<QString> path = PageBundleArchive::standardisedEntryPath(c.name);
        if (c.path)
            EXPECT_EQ(path, QString::fromUtf8(c.path)) << c.name.toStdString();
        else
            EXPECT_FALSE(path.has_value()) << c.name.toStdString();
    }
}

TEST_F(PageBundleArchiveTest, ABundleUnpacksWithItsFoldersAndPlainModes)
{
    // The css folder has no entry of its own and must be made for its file. The name news.html
    // comes twice, and the later entry wins. Mode 06777 asks for set-user-id, set-group-id and
    // execute rights for everyone, none of which may reach the disk.
    ASSERT_TRUE(unpack({
        { "news.html", "<html>news</html>" },
        { "img/", "", S_IFDIR | 0755, false },
        { "img/logo.png", QByteArray(70000, 'p') },
        { "./css//site.css", "body{}", S_IFREG | 06777, false },
        { "news.html", "<html>later</html>" },
    }));
    QFile page(QDir(folder()).filePath("news.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), "<html>later</html>");
    EXPECT_EQ(QFileInfo(QDir(folder()).filePath("img/logo.png")).size(), 70000);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(QDir(folder()).filePath("css/site.css")).constData(), &info), 0);
    // Neither executable nor set-id, whatever the archive says.
    EXPECT_EQ(info.st_mode & 07111, 0u);
}

// Every hostile or broken archive fails as a whole and leaves nothing outside
// the version folder.
TEST_F(PageBundleArchiveTest, HostileArchivesAreRefused)
{
    struct Case {
        const char* why;
        QList<Entry> entries;
        PageBundleArchive::Limits limits = {};
    };
    // This is where several of the cases would land if they got through. The link case points img
    // at the root, so "img/escape.txt" written through it would become this file.
    const QByteArray outside = QFile::encodeName(m_root.filePath(QStringLiteral("escape.txt")));
    // The limits are the number of entries and the total unpacked size. Two entries of 600 bytes
    // each fit under 1000 alone, but their sum of 1200 does not. The bomb unpacks to 4 MiB against
    // a limit of 1 MiB, although its zeros take little room in the archive.
    const Case cases[] = {
        { "parent path", { { "ok.html", "x" }, { "../escape.txt", "x" } } },
        { "deep parent path", { { "img/../../../escape.txt", "x" } } },
        { "absolute path", { { outside, "x" } } },
        { "symbolic link", { { "link", outside, S_IFLNK | 0777 } } },
        { "link then file through it",
            { { "img", m_root.path().toUtf8(), S_IFLNK | 0777 }, { "img/escape.txt", "x" } } },
        { "pipe", { { "pipe", "", S_IFIFO | 0644 } } },
        { "device", { { "dev", "", S_IFCHR | 0644 } } },
        { "socket", { { "sock", "", S_IFSOCK | 0644 } } },
        { "in place of the archive", { { "tmp_download_v3", "x" } } },
        { "file where a folder must be", { { "img", "x" }, { "img/logo.png", "x" } } },
        { "too many entries", { { "a", "1" }, { "b", "2" }, { "c", "3" } }, { 2, 1000 } },
        { "too large", { { "a", QByteArray(600, 'a') }, { "b", QByteArray(600, 'b') } }, { 10, 1000 } },
        { "a bomb", { { "zeros", QByteArray(4 << 20, '\0') } }, { 10, 1 << 20 } },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(unpack(c.entries, c.limits)) << c.why;
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(outside))) << c.why;
        // This finds escapes to places other than the one tested above, such as parent/escape.txt,
        // which does not begin with the version folder's path.
        for (const QString& path : everything())
            EXPECT_TRUE(path == QStringLiteral("parent") || path.startsWith(QStringLiteral("parent/News2_v3")))
                << c.why << ": " << path.toStdString();
        // A refused archive may leave files inside the folder, besides the archive itself.
        // Clearing it keeps them from affecting the next case.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }
}

TEST_F(PageBundleArchiveTest, DamagedArchivesFail)
{
    QByteArray archive = TestZip::archive({ { "news.html", QByteArray(5000, 'n') } });
    ASSERT_FALSE(archive.isEmpty());
    EXPECT_FALSE(unpackBytes("not a zip at all"));
    // A ZIP file keeps its central directory at the end, so the first half has lost it.
    EXPECT_FALSE(unpackBytes(archive.left(archive.size() / 2)));
    // A flipped byte inside the compressed data: inflating or the checksum fails.
    QByteArray flipped = archive;
    // The local header takes 30 bytes and the name "news.html" 9 more, so offset 60 lies beyond
    // both.
    flipped[60] = char(flipped[60] ^ 0x5a);
    EXPECT_FALSE(unpackBytes(flipped));
    // The undamaged bytes must still unpack, which shows that the refusals above came from the
    // damage and not from the archive as built.
    EXPECT_TRUE(unpackBytes(archive));
}

} // namespace PageBundleArchiveTestFile
