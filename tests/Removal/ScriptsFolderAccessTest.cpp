/*
 * Checks what happens when the folder for the application's scripts cannot be written and the user
 * has to grant access to it. The first test runs a removal that has a script to run beforehand,
 * with a function answering the panel in the user's place; the second opens the panel directly and
 * cancels it. Both close the same folder first. The answering function is set for the whole
 * process and refers to local variables, so each test takes it away before its checks.
 */
#include <gtest/gtest.h>

#include "Model/Removal/MultyStepRemover.h"
#include "Model/Removal/MultyStepRemoverData.h"
#include "Model/ScriptExecution/AppleScriptsManager2.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/SavePanel.h"
#include "RemovalTestSupport.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace ScriptsFolderAccessTestFile {

namespace {

// What a panel showed, copied while it was being answered. The two flags start as the opposite of
// what the test expects, so a value that was not filled in fails.
struct ShownPanel {
    QString directory;
    QString message;
    QString prompt;
    bool choosesFolders = false;
    bool choosesFiles = true;
};

} // namespace

TEST(ScriptsFolderAccess, ARemovalWhoseScriptsFolderIsClosedAsksThroughThePanelAndRunsItsScript)
{
    // The folder where the packaged handler goes cannot be written.
    const QString folder = AppleScriptsManager2::applicationScriptsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Mode 0500 lets the owner list and enter the folder but not write to it.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0500), 0);
    const QString ran = QStringLiteral("/tmp/brisko-access-ran");
    // A file left by an earlier run would otherwise pass for proof that the script ran.
    QFile::remove(ran);

    // The user first picks another folder (no access to the right one), then
    // the folder itself.
    std::vector<ShownPanel> panels;
    Platform::ModalRunner::setPanelAnswererForTesting([&](const Platform::SavePanel& panel) {
        // The cast is not checked at run time: it holds only while the panel shown here is an open
        // panel.
        const auto& open = static_cast<const Platform::OpenPanel&>(panel);
        panels.push_back(
            { panel.directoryPath, panel.message, panel.prompt, open.canChooseDirectories, open.canChooseFiles });
        // The panel has been recorded already, so the size is 1 at the first question, which gets
        // the home folder, and 2 at the second, which gets the folder the panel stands in.
        return Platform::ModalRunner::PanelAnswer::choosing(
            { panels.size() == 1 ? QDir::homePath() : panel.directoryPath });
    });
    QObject window;
    auto data = MultyStepRemoverData::init();
    data->windowForFinderAlert = &window;
    data->compoundBashScriptBeforeRemove->append(
        std::make_shared<CustomBashScript>(QStringLiteral("touch ") + ran, false));
    const auto remover = MultyStepRemover::init();
    int completions = 0;
    remover->startUsing(data, [&] { ++completions; });
    // An expectation and not an assertion, so that the line that takes the answering function away
    // is reached even after a timeout.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return completions == 1; }, 60));
    Platform::ModalRunner::setPanelAnswererForTesting(nullptr);

    ASSERT_EQ(panels.size(), 2u);
    for (const ShownPanel& panel : panels) {
        EXPECT_EQ(panel.directory, folder);
        EXPECT_EQ(panel.message, QStringLiteral("Grant access to selected folder"));
        EXPECT_EQ(panel.prompt, QStringLiteral("Grant Access"));
        EXPECT_TRUE(panel.choosesFolders);
        EXPECT_FALSE(panel.choosesFiles);
    }
    EXPECT_TRUE(QFile::exists(ran)) << "the script before the removal never ran";
    struct stat st { };
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
    // The test itself does not reopen the folder, so the owner's write permission must have come
    // back through the grant.
    EXPECT_EQ(st.st_mode & 0700, 0700u);
}

TEST(ScriptsFolderAccess, CancelledTheScriptDoesNotRun)
{
    const QString folder = AppleScriptsManager2::applicationScriptsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0500), 0);
    int shown = 0;
    Platform::ModalRunner::setPanelAnswererForTesting([&](const Platform::SavePanel&) {
        ++shown;
        return Platform::ModalRunner::PanelAnswer::cancelling();
    });
    bool answered = false;
    // Starts as true, so that a callback with another response than OK is what makes it false.
    bool granted = true;
    QObject window;
    const auto panel = AppleScriptsManager2::shared().showScriptsFolderAccessPanel(folder, &window, [&](long response) {
        answered = true;
        granted = response == Platform::ModalRunner::ModalResponseOK;
    });
    EXPECT_TRUE(panel);
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return answered; }, 10));
    Platform::ModalRunner::setPanelAnswererForTesting(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(granted);
    struct stat st { };
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
    // The permissions are still those set above: cancelling must not open the folder.
    EXPECT_EQ(st.st_mode & 07777, 0500u);
}

} // namespace ScriptsFolderAccessTestFile
