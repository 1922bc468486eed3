// Names whose bytes are not UTF-8: the text of such a path may spell
// another entry too, or nothing, and neither is the entry the row stands
// for.

#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Foundation/FileManager.h"
#include "RemovalTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NameBytesTestFile {

using namespace RemovalTest;

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

void writeBytes(const QByteArray& path, const QByteArray& content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
}

QByteArray bytesAt(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArrayLiteral("(missing)");
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    ::close(fd);
    return QByteArray(buffer, got > 0 ? got : 0);
}

// The two kinds of file item: a related file examined where the scan found
// it (by its folder's listing, whose names are bytes), and one looked for
// through its path alone.
std::shared_ptr<UnifiedRemoveItem> itemAt(const QString& path, bool examined)
{
    if (!examined)
        return std::make_shared<TestFileItem>(path);
    AppDependencyItemGenerator::GetInstance().clearCache();
    const auto folder = FileItem::createTreeForPath(QFileInfo(path).path(), 1);
    const auto found = folder ? folder->getChildrenWithName(QFileInfo(path).fileName()) : nullptr;
    if (!found)
        return nullptr;
    return AppDependencyItemGenerator::GetInstance().createWithDepItem(DepFileItem::initWithFileItem(found, 8));
}

struct Outcome {
    bool removed = false;
    int errorCode = 0;
};

Outcome removeOne(const std::shared_ptr<UnifiedRemoveItem>& item, bool permanently)
{
    Outcome outcome;
    if (!item)
        return outcome;
    const auto remover = UnifiedRemover::initWithPermanentlyFlag(permanently);
    runToCompletion(remover, { item }, nullptr, 60);
    const auto failures = remover->getNotRemovedInfo();
    outcome.removed = failures && failures->empty();
    if (failures && !failures->empty() && failures->front()->error())
        outcome.errorCode = int(failures->front()->error()->code());
    return outcome;
}

struct Mode {
    bool permanently;
    bool examined;
};
const Mode kModes[] = { { false, false }, { false, true }, { true, false }, { true, true } };

} // namespace

TEST(NameBytesTest, ANameNotUtf8NeverRemovesAnotherEntryOfTheSameReading)
{
    // "\xff" reads as U+FFFD, whose UTF-8 is "\xef\xbf\xbd": the row's text
    // spells the other entry's name exactly.
    const QByteArray folder = native(caches() + QStringLiteral("/com.example.twins"));
    const QByteArray selected = folder + "/\xfftwin";
    const QByteArray other = folder + "/\xef\xbf\xbdtwin";
    const QString row = QFile::decodeName(selected);
    ASSERT_EQ(native(row), other);
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(testing::Message() << "permanently " << mode.permanently << ", examined " << mode.examined);
        QDir().mkpath(QFile::decodeName(folder));
        writeBytes(selected, "selected");
        writeBytes(other, "never selected");
        const auto item = itemAt(row, mode.examined);
        ASSERT_TRUE(item);
        const Outcome outcome = removeOne(item, mode.permanently);
        EXPECT_FALSE(outcome.removed);
        EXPECT_EQ(outcome.errorCode, EILSEQ);
        EXPECT_EQ(bytesAt(other), QByteArrayLiteral("never selected"));
        EXPECT_EQ(bytesAt(selected), QByteArrayLiteral("selected"));
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
    }
    // Alone, a name that is U+FFFD in UTF-8 names its own bytes and goes.
    ::unlink(selected.constData());
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(testing::Message() << "alone, permanently " << mode.permanently << ", examined " << mode.examined);
        writeBytes(other, "alone");
        EXPECT_TRUE(removeOne(itemAt(row, mode.examined), mode.permanently).removed);
        EXPECT_EQ(bytesAt(other), QByteArrayLiteral("(missing)"));
    }
}

TEST(NameBytesTest, ANameNotUtf8InAFolderThatCannotBeListedIsNotTakenForGone)
{
    // The folder may be entered but not listed: whether the spelling misses
    // the file cannot be told, so the file is not reported removed.
    const QString folder = caches() + QStringLiteral("/com.example.closed");
    const QByteArray file = native(folder) + "/caf\xe9.cache";
    const QString row = QFile::decodeName(file);
    QDir().mkpath(folder);
    writeBytes(file, "kept");
    // Found while the folder could be listed.
    std::vector<std::shared_ptr<UnifiedRemoveItem>> items;
    for (const Mode& mode : kModes) {
        items.push_back(itemAt(row, mode.examined));
        ASSERT_TRUE(items.back());
    }
    ASSERT_EQ(::chmod(native(folder).constData(), 0333), 0);
    for (size_t index = 0; index < std::size(kModes); ++index) {
        const Mode& mode = kModes[index];
        SCOPED_TRACE(testing::Message() << "permanently " << mode.permanently << ", examined " << mode.examined);
        const Outcome outcome = removeOne(items[index], mode.permanently);
        EXPECT_FALSE(outcome.removed);
        EXPECT_EQ(outcome.errorCode, EILSEQ);
        EXPECT_EQ(bytesAt(file), QByteArrayLiteral("kept"));
    }
    ::chmod(native(folder).constData(), 0755);
}

} // namespace NameBytesTestFile
