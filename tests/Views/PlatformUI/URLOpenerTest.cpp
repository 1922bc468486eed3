// Opening a file or an address in the desktop's programs keeps the user's
// terminal quiet: the opener's own words go nowhere, and where there is no
// opener (a bare sandbox, Qt's offscreen platform) nothing is tried.

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Workspace/URLOpener.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace URLOpenerTestFile {

namespace {

QStringList g_messages;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

// PATH set to one folder for the test, and the messages Qt is given.
class QuietOpenerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = qgetenv("PATH");
        ASSERT_TRUE(QDir().mkpath(m_bin));
        qputenv("PATH", QFile::encodeName(m_bin));
        g_messages.clear();
        m_previous = qInstallMessageHandler(recordMessage);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        qputenv("PATH", m_path);
    }

    const QString m_bin = QDir::homePath() + QStringLiteral("/opener-bin");
    QByteArray m_path;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

TEST_F(QuietOpenerTest, WithoutAnOpenerNothingIsTriedAndNothingPrinted)
{
    const auto opener = std::make_shared<Platform::URLOpener>();
    EXPECT_FALSE(opener->openURL(QUrl::fromLocalFile(QStringLiteral("/Applications"))));
    EXPECT_FALSE(opener->openURL(QUrl(QStringLiteral("https://example.org/help"))));
    EXPECT_FALSE(opener->activateFileViewerSelectingURLs({ QUrl::fromLocalFile(QDir::homePath()) }));
    // What the calls left to the main queue runs before the look.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(g_messages.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(QuietOpenerTest, TheOpenerIsGivenTheAddressAndItsWordsGoNowhere)
{
    const QString asked = QDir::homePath() + QStringLiteral("/asked");
    QFile script(m_bin + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\necho \"opening $1\"\necho \"no handler for $1\" >&2\nprintf '%s' \"$1\" > '%1'\n")
            .arg(asked)
            .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const auto opener = std::make_shared<Platform::URLOpener>();
    EXPECT_TRUE(opener->activateFileViewerSelectingURLs({ QUrl::fromLocalFile(QDir::homePath() + "/Desktop") }));
    // The script's redirection makes the file before it writes the address.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return QFileInfo(asked).size() > 0; }, 30.0));
    QFile answer(asked);
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(answer.readAll()), QUrl::fromLocalFile(QDir::homePath()).toString());
    EXPECT_EQ(g_messages.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace URLOpenerTestFile
