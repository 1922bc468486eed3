/*
 * Checks a chain of steps in which each step decides, by calling the continuation it is given,
 * whether and on which thread the next one runs. The tests write step numbers to a journal and use
 * weak pointers to see when steps and chain are let go. A chain is always held by a shared
 * pointer, and after run() a pending continuation is enough to keep it alive.
 */
#include "Core/ChainMethod.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace ChainMethodTestFile {

namespace {

// A step that records its number and, when told to, continues at once.
ChainMethod::Step recordingStep(std::vector<int>* journal, int number, bool continues = true)
{
    // The capture copies the journal's address, so the vector must outlive every call of the step.
    return [=](const ChainMethod::Continuation& next) {
        journal->push_back(number);
        if (continues)
            next();
    };
}

} // namespace

TEST(ChainMethodTest, StepsRunInOrderAndAreReleasedAfterTheLast)
{
    std::vector<int> journal;
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> watch = sentinel;
    auto chain = std::make_shared<ChainMethod>();
    chain->addStep(recordingStep(&journal, 1))
        .addStep(recordingStep(&journal, 2))
        .addStep([&journal, sentinel](const ChainMethod::Continuation& next) {
            journal.push_back(3);
            next();
        });
    // From here the copy inside the third step is the only owner, so the weak pointer tells when
    // that step is destroyed.
    sentinel.reset();

    EXPECT_FALSE(watch.expired());
    chain->run();
    EXPECT_EQ(journal, (std::vector<int> { 1, 2, 3 }));
    // The chain itself is still held by this test, so the steps were released by finishing the run
    // and not by the chain's destruction.
    EXPECT_TRUE(watch.expired());
}

TEST(ChainMethodTest, StepThatDoesNotContinueEndsTheChain)
{
    std::vector<int> journal;
    auto chain = std::make_shared<ChainMethod>();
    chain->addStep(recordingStep(&journal, 1))
        .addStep(recordingStep(&journal, 2, false))
        .addStep(recordingStep(&journal, 3));
    chain->run();
    EXPECT_EQ(journal, (std::vector<int> { 1, 2 }));
}

TEST(ChainMethodTest, StartedChainIgnoresNewStepsAndSecondRun)
{
    std::vector<int> journal;
    ChainMethod::Continuation resume;
    auto chain = std::make_shared<ChainMethod>();
    chain->addStep([&](const ChainMethod::Continuation& next) {
        journal.push_back(1);
        // Keeping a copy instead of calling it leaves the chain started but waiting, the state in
        // which the late step and the second run are tried.
        resume = next;
    });
    chain->run();
    chain->addStep(recordingStep(&journal, 2));
    chain->run();
    EXPECT_EQ(journal, (std::vector<int> { 1 }));

    // The chain ends after its only step; later continuations do nothing.
    resume();
    resume();
    EXPECT_EQ(journal, (std::vector<int> { 1 }));
}

TEST(ChainMethodTest, ContinuationKeepsTheChainAliveAcrossQueues)
{
    // -1 means that the step has not run yet. The values are atomic because the second step writes
    // its own from the background thread.
    std::atomic<int> secondOnMain { -1 };
    std::atomic<int> thirdOnMain { -1 };
    std::weak_ptr<ChainMethod> watch;
    {
        auto chain = std::make_shared<ChainMethod>();
        watch = chain;
        const auto background = Platform::DispatchQueue::createSerial("chain test");
        chain->addStep([background](const ChainMethod::Continuation& next) { background->async(next); })
            .addStep([&secondOnMain](const ChainMethod::Continuation& next) {
                secondOnMain = Platform::DispatchQueue::isMainThread() ? 1 : 0;
                Platform::dispatchAsyncMain(next);
            })
            .addStep([&thirdOnMain](const ChainMethod::Continuation&) {
                thirdOnMain = Platform::DispatchQueue::isMainThread() ? 1 : 0;
            });
        // Leaving the block drops the last outside owner while the chain may still be waiting on
        // the queue; only the continuation handed on keeps it from being destroyed midway.
        chain->run();
    }
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return thirdOnMain != -1; }, 30.0));
    // Each step runs where the previous one continued.
    EXPECT_EQ(secondOnMain, 0);
    EXPECT_EQ(thirdOnMain, 1);
    // Once no continuation is left, nothing holds the chain.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return watch.expired(); }, 30.0));
}

} // namespace ChainMethodTestFile
