// The edits that make a browser forget a removed extension, on its own
// files as the browser may leave them: every other entry and key stays, in
// the file's format, in time linear in the file's size.

#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/SafariExtensionsList.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/SearchPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <ctime>
#include <utility>

namespace BrowserFileEditsTestFile {

using Platform::PropertyList;

namespace {

QString safariIdentifier(int index)
{
    return QStringLiteral("com.example.safari-%1").arg(index);
}

QVariantMap safariEntry(int index)
{
    const QString name = QStringLiteral("Extension %1").arg(index);
    return { { "Archive File Name", name + ".safariextz" }, { "Bundle Directory Name", name + ".safariextension" },
        { "Bundle Identifier", safariIdentifier(index) }, { "Enabled", true }, { "Hidden Bars", QVariantList {} } };
}

QStringList identifiersIn(const QVariant& list)
{
    QStringList identifiers;
    for (const QVariant& entry : list.toMap().value("Installed Extensions").toList())
        identifiers << entry.toMap().value("Bundle Identifier").toString();
    return identifiers;
}

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A list of `count` extensions, in the format, loses the one in its middle:
// the entry and its exact copy go, an entry of that identifier in another
// state stays, and so does everything else, in its order.
void removeOneOf(int count, PropertyList::Format format)
{
    SCOPED_TRACE(count);
    QVariantList entries;
    for (int index = 0; index < count; ++index)
        entries.append(safariEntry(index));
    const int removed = count / 2;
    QVariantMap other = safariEntry(removed);
    other.insert("Enabled", false);
    entries.append(safariEntry(removed));
    entries.append(other);
    const QVariantMap list { { "Available Updates", QVariantMap { { "Updates List", QVariantList {} } } },
        { "Installed Extensions", entries }, { "Version", 1 } };
    const QByteArray data = PropertyList::toData(list, format);

    // The processor time of this thread, which does the edit: on a loaded
    // machine the time it waits for the processor would count too.
    const double start = threadSeconds();
    bool changed = false;
    const auto edited = SafariExtensionsList::removingBundleIdentifier(data, safariIdentifier(removed), &changed);
    const double seconds = threadSeconds() - start;
    ASSERT_TRUE(edited);
    EXPECT_TRUE(changed);
    EXPECT_LT(seconds, 4.0) << data.size() << " bytes";

    EXPECT_EQ(edited->startsWith("bplist00"), format == PropertyList::Format::Binary);
    const auto read = PropertyList::fromData(*edited);
    ASSERT_TRUE(read);
    QStringList expected;
    for (int index = 0; index < count; ++index) {
        if (index != removed)
            expected << safariIdentifier(index);
    }
    expected << safariIdentifier(removed);
    EXPECT_EQ(identifiersIn(*read), expected);
    EXPECT_EQ(read->toMap().value("Installed Extensions").toList().last(), QVariant(other));
    EXPECT_EQ(read->toMap().value("Available Updates"), list.value("Available Updates"));
    EXPECT_EQ(read->toMap().value("Version"), list.value("Version"));
}

} // namespace

// Safari's list (binary, as Safari writes it) loses an extension in one
// pass over the list: libplist fetches item i of a list it read from a
// binary file by walking the list from its start, and comparing the entries
// by writing each out as XML took much of the rest (6 s here for 30,000
// entries, 282 s for 70,000). What is left is mostly libplist's own binary
// writer, about a second. An XML list is kept in its format.
TEST(BrowserFileEdits, SafariLosesAnExtensionInTimeLinearInItsList)
{
    for (const auto& [format, count] :
        { std::pair { PropertyList::Format::Binary, 30'000 }, std::pair { PropertyList::Format::Xml, 2'000 } })
        removeOneOf(count, format);
}

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// An edit is applied to the file as it is when it is written: a file that
// changed while it was edited (the browser wrote it) is read and edited
// again, and one that never holds still is left as its writer left it, with
// an error that tells the user what to do; the mode stays.
TEST(BrowserFileEdits, AFileWrittenDuringTheEditIsEditedAgain)
{
    const QString path = Platform::SearchPaths::homeDirectoryForCurrentUser() + "/Preferences";
    write(path, "a");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QStringList seen;
    const auto appendX = [&](int writesMeanwhile) {
        return [&seen, &path, writesMeanwhile](const QByteArray& bytes, bool& changed) -> std::optional<QByteArray> {
            seen << QString::fromUtf8(bytes);
            if (seen.size() <= writesMeanwhile)
                write(path, bytes + "b"); // the other writer, after this edit read the file
            changed = true;
            return bytes + "x";
        };
    };
    EXPECT_FALSE(BrowserFiles::editFile(path, BrowserPluginExtItemTypeChrome, appendX(1)));
    EXPECT_EQ(seen, (QStringList { "a", "ab" }));
    EXPECT_EQ(contents(path), "abx");
    EXPECT_EQ(QFileInfo(path).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    seen.clear();
    const auto failure = BrowserFiles::editFile(path, BrowserPluginExtItemTypeChrome, appendX(100));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->localizedDescription().endsWith("Quit Google Chrome and try again"))
        << failure->localizedDescription().toStdString();
    EXPECT_EQ(contents(path), seen.last().toUtf8() + "b") << "the other writer's is what stays";
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList({ ".Preferences*" }, QDir::Files | QDir::Hidden), QStringList());
}

} // namespace BrowserFileEditsTestFile
