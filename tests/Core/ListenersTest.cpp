/*
 * Tests how lists of weakly held listeners pass on an event, and how a queue hands out its values
 * in order. The listeners are recorders that push their names into a journal, so the journal shows
 * who was told and in which order. The lists keep no listener alive: the test's own shared
 * pointers do that, and resetting one makes its listener gone.
 */
#include "Core/Listeners.h"
#include "Core/Queue.h"
#include "Core/WeakContainer.h"
#include "Core/WeakDelegates.h"

#include "Platform/Dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

namespace ListenersTestFile {

namespace {

class Listener {
public:
    virtual ~Listener() = default;
    virtual void onEvent() = 0;
};

// Writes its name into a shared journal when told.
class RecordingListener : public Listener {
public:
    RecordingListener(QString name, std::vector<QString>* journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {
    }
    void onEvent() override { m_journal->push_back(m_name); }

private:
    QString m_name;
    // Borrowed, so the journal must outlive the listener; the tests declare it before the
    // listeners, so it is destroyed after them.
    std::vector<QString>* m_journal;
};

// Returned as the base type the lists are made over. The caller gets the only strong reference, so
// resetting it destroys the listener.
std::shared_ptr<Listener> recorder(const QString& name, std::vector<QString>* journal)
{
    return std::make_shared<RecordingListener>(name, journal);
}

using Journal = std::vector<QString>;

} // namespace

TEST(WeakContainerTest, AnswersNoneOnceTheObjectIsGone)
{
    auto object = std::make_shared<int>(7);
    const auto holder = WeakContainer<int>::withPointer(object);
    ASSERT_EQ(holder->getPointer(), object);
    // The pointer returned for the comparison above is already released, so this drops the last
    // owner.
    object.reset();
    EXPECT_EQ(holder->getPointer(), nullptr);
}

TEST(ListenersTest, TellsTheLastAddedFirstAndKeepsOneHolderPerListener)
{
    Journal journal;
    Listeners<Listener> listeners;
    const auto a = recorder("a", &journal);
    const auto b = recorder("b", &journal);
    const auto c = recorder("c", &journal);
    listeners.add(a);
    listeners.add(b);
    // A second add of a neither makes a second holder nor moves it: had it moved behind b, the
    // journal below would read c, a, b.
    listeners.add(a);
    listeners.add(c);
    // None is ignored, which leaves three holders after five calls to add.
    listeners.add(nullptr);
    EXPECT_EQ(listeners.count(), 3);

    listeners.notify([](Listener& l) { l.onEvent(); });
    EXPECT_EQ(journal, (Journal { "c", "b", "a" }));
}

TEST(ListenersTest, GoneListenerIsCountedUntilAPassDropsIt)
{
    Journal journal;
    Listeners<Listener> listeners;
    const auto kept = recorder("kept", &journal);
    auto gone = recorder("gone", &journal);
    listeners.add(kept);
    listeners.add(gone);
    gone.reset();

    // The count takes in holders whose listener is gone; the pass below skips such a holder and
    // drops it, so 2 becomes 1.
    EXPECT_EQ(listeners.count(), 2);
    listeners.notify([](Listener& l) { l.onEvent(); });
    EXPECT_EQ(journal, (Journal { "kept" }));
    EXPECT_EQ(listeners.count(), 1);
}

TEST(ListenersTest, RemoveTakesThatListenerOrWithNoneTheGoneOnes)
{
    Journal journal;
    Listeners<Listener> listeners;
    const auto a = recorder("a", &journal);
    const auto b = recorder("b", &journal);
    auto gone = recorder("gone", &journal);
    listeners.add(a);
    listeners.add(gone);
    listeners.add(b);
    gone.reset();

    listeners.remove(nullptr);
    EXPECT_EQ(listeners.count(), 2);
    EXPECT_TRUE(listeners.hasListener(a));
    listeners.remove(a);
    EXPECT_FALSE(listeners.hasListener(a));
    EXPECT_FALSE(listeners.hasListener(nullptr));
    EXPECT_EQ(listeners.count(), 1);

    listeners.removeAll();
    EXPECT_EQ(listeners.count(), 0);
}

TEST(ListenersTest, ListenerAddedDuringAPassWaitsForTheNextOne)
{
    Journal journal;
    Listeners<Listener> listeners;
    const auto first = recorder("first", &journal);
    const auto late = recorder("late", &journal);
    listeners.add(first);

    listeners.notify([&](Listener& l) {
        l.onEvent();
        // The pass began with first alone, so late gets no turn in it; in the next pass it is told
        // before first, as the last added.
        listeners.add(late);
    });
    EXPECT_EQ(journal, (Journal { "first" }));

    journal.clear();
    listeners.notify([](Listener& l) { l.onEvent(); });
    EXPECT_EQ(journal, (Journal { "late", "first" }));
}

TEST(ListenersTest, ListenerRemovedDuringAPassIsNotTold)
{
    Journal journal;
    Listeners<Listener> listeners;
    const auto a = recorder("a", &journal);
    const auto b = recorder("b", &journal);
    listeners.add(a);
    listeners.add(b);

    // b is told first and removes a before its turn.
    listeners.notify([&](Listener& l) {
        l.onEvent();
        // a is still alive here, so only its removal from the list keeps it from being told.
        listeners.remove(a);
    });
    EXPECT_EQ(journal, (Journal { "b" }));
}

TEST(ListenersTest, NotifyAsyncRunsOnTheMainQueueEvenAfterTheListIsGone)
{
    Journal journal;
    const auto a = recorder("a", &journal);
    {
        Listeners<Listener> listeners;
        listeners.add(a);
        // This call only queues the work: the journal is still empty after it, and the list is
        // destroyed before the run loop is turned.
        listeners.notifyAsync([](Listener& l) { l.onEvent(); });
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return !journal.empty(); }, 30.0));
    EXPECT_EQ(journal, (Journal { "a" }));
}

TEST(WeakDelegatesTest, DelegateAddedTwiceIsToldTwiceAndRemovedAtOnce)
{
    Journal journal;
    WeakDelegates<Listener> delegates;
    const auto a = recorder("a", &journal);
    const auto b = recorder("b", &journal);
    delegates.addDelegate(a);
    delegates.addDelegate(b);
    // Unlike Listeners, this list keeps a second entry for the same object and tells its entries
    // in the order they were added.
    delegates.addDelegate(a);

    delegates.invokeDelegates([](Listener& l) { l.onEvent(); });
    EXPECT_EQ(journal, (Journal { "a", "b", "a" }));

    journal.clear();
    // One call takes out both entries of a.
    delegates.removeDelegate(a);
    delegates.invokeDelegates([](Listener& l) { l.onEvent(); });
    EXPECT_EQ(journal, (Journal { "b" }));
}

TEST(WeakDelegatesTest, GoneDelegateIsSkipped)
{
    Journal journal;
    WeakDelegates<Listener> delegates;
    const auto kept = recorder("kept", &journal);
    auto gone = recorder("gone", &journal);
    delegates.addDelegate(gone);
    delegates.addDelegate(kept);
    gone.reset();

    delegates.invokeDelegates([](Listener& l) { l.onEvent(); });
    EXPECT_EQ(journal, (Journal { "kept" }));
}

TEST(QueueTest, DequeuesInTheOrderEnqueuedThenNone)
{
    Queue<int> queue;
    EXPECT_FALSE(queue.dequeue().has_value());
    queue.enqueue(1);
    queue.enqueue(2);
    EXPECT_EQ(queue.dequeue(), 1);
    // Added between two dequeues, 3 still comes after the waiting 2.
    queue.enqueue(3);
    EXPECT_EQ(queue.dequeue(), 2);
    EXPECT_EQ(queue.dequeue(), 3);
    EXPECT_FALSE(queue.dequeue().has_value());
}

TEST(QueueTest, HoldsMoveOnlyValues)
{
    Queue<std::unique_ptr<QString>> queue;
    queue.enqueue(std::make_unique<QString>("job"));
    const auto value = queue.dequeue();
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(**value, "job");
}

} // namespace ListenersTestFile
