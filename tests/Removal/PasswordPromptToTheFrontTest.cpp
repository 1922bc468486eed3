#include <gtest/gtest.h>

#include "Model/Removal/FinderRemoverItem.h"
#include "Model/Removal/FinderRemoverListener.h"
#include "Model/Removal/FinderRemoverToTrash.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Workspace/Workspace.h"
#include "RemovalTestSupport.h"
#include "ScriptExecution/AdministratorPrompt.h"

#include <QFile>

#include <csignal>
#include <sys/stat.h>

namespace PasswordPromptToTheFrontTestFile {

namespace {

class FinishListener : public FinderRemoverListener {
public:
    void onUserWasnotAllowedExecuteRemover(
        const std::shared_ptr<FinderRemover>&, const std::optional<Platform::Error>&) override
    {
        ++notAllowed;
    }
    void onUserNotGrantedControlToFinder(const std::shared_ptr<FinderRemover>&, const Platform::Error&) override { }
    void onRemover(
        const std::shared_ptr<FinderRemover>&, const std::vector<std::shared_ptr<FinderRemoverItem>>&) override
    {
    }
    void onRemoverFinished(const std::shared_ptr<FinderRemover>&) override { ++finished; }
    int notAllowed = 0;
    int finished = 0;
};

} // namespace

TEST(PasswordPromptToTheFront, TheRemovalsPollBringsTheShownPromptToTheFront)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    // The prompt's own window (offscreen), not an answer of the test.
    qunsetenv("BRISKO_ASKPASS_ANSWER");
    // A file the user cannot move: its folder is read-only.
    const QString folder = RemovalTest::caches() + QStringLiteral("/front");
    const QString path = folder + QStringLiteral("/file.txt");
    RemovalTest::writeFile(path, QByteArrayLiteral("kept"));
    chmod(QFile::encodeName(folder).constData(), 0555);

    auto listener = std::make_shared<FinishListener>();
    const auto remover = std::make_shared<FinderRemoverToTrash>(listener, nullptr);
    remover->addItem(FinderRemoverItem::initWithPath(path));
    ASSERT_TRUE(remover->start());
    // The agent's window is in the window list under its identifier; the
    // removal's poll finds it and brings it to the front.
    EXPECT_TRUE(Platform::RunLoop::runUntil(
        [] { return AdministratorPrompt::requests().contains(QStringLiteral("(brought to the front)")); }, 30));

    // The user closes the prompt: the agent ends, nothing moves.
    int agents = 0;
    for (const Platform::RunningApplication& application : Platform::Workspace::runningApplications()) {
        if (application.bundleIdentifier == FinderRemoverToTrash::kSecurityAgentBundleIdentifier) {
            ++agents;
            kill(application.pid, SIGTERM);
        }
    }
    EXPECT_EQ(agents, 1);
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return listener->finished == 1; }, 60));
    EXPECT_EQ(listener->notAllowed, 1);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(AdministratorPrompt::requests().first(), QStringLiteral("Brisko wants to make changes."));
    AdministratorPrompt::acceptWithPassword();
}

} // namespace PasswordPromptToTheFrontTestFile
