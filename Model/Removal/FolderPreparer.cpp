#include "Model/Removal/FolderPreparer.h"

#include "Core/VQLog.h"
#include "Model/Removal/IndependentFileGroups.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <atomic>
#include <chrono>
#include <sched.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Each prepared folder holds a descriptor and a piece of its listing until
// its item comes: at most this many at a time (a short run of files in
// folders of their own has more).
constexpr std::size_t kMostAhead = 64;
// The remove thread takes a folder in about the time of a few moves.
constexpr auto kPause = std::chrono::microseconds(200);

} // namespace

// Shared by the remove thread and the preparer without a lock on the way of
// each item: the preparer puts each folder in the place of its item, and
// the remove thread takes it from there or passes it by.
struct FolderPreparer::Preparation {
    // The folder of an item, once the preparer put it there; taken by the
    // remove thread once it is, else passed.
    struct Place {
        enum State { Empty, Ready, Passed };
        std::shared_ptr<const Folder> folder;
        std::atomic<int> state { Empty };
    };

    Preparation(std::size_t first, std::size_t count)
        : first(first)
        , places(count)
    {
    }

    const std::size_t first;
    std::vector<Place> places;
    // The place of the item the remove thread asked for last, plus one
    // (none yet: 0).
    std::atomic<std::size_t> passed { 0 };
    std::atomic<bool> ended { false };
    // The processor the remove thread asked on last (none yet: -1).
    std::atomic<int> removeProcessor { -1 };
};

FolderPreparer::FolderPreparer(std::shared_ptr<Platform::DispatchQueue> queue)
    : m_queue(std::move(queue))
{
}

FolderPreparer::~FolderPreparer()
{
    end();
}

void FolderPreparer::begin(
    std::shared_ptr<const Items> items, std::size_t start, std::size_t end, std::shared_ptr<VQLogReferences> log)
{
    this->end();
    if (!items || !log || start + 1 >= end)
        return;
    auto preparation = std::make_shared<Preparation>(start, end - start);
    m_current = preparation;
    m_queue->async(
        [preparation, items = std::move(items), log = std::move(log)] { prepare(*preparation, *items, *log); });
}

void FolderPreparer::prepare(Preparation& preparation, const Items& items, VQLogReferences& log)
{
    IndependentFileGroups::Cutter cutter;
    // The places prepared that the remove thread has not passed yet.
    std::vector<std::size_t> ahead;
    const auto countAhead = [&] {
        const std::size_t passed = preparation.passed.load(std::memory_order_relaxed);
        std::erase_if(ahead, [passed](std::size_t place) { return place < passed; });
        return ahead.size();
    };
    for (std::size_t place = 0; place < preparation.places.size(); ++place) {
        if (preparation.ended.load(std::memory_order_relaxed))
            return;
        const IndependentFileGroups::Cutter::Step step = cutter.add(items[preparation.first + place]);
        if (step == IndependentFileGroups::Cutter::Step::End)
            return;
        // The first group's folder is opened by the remove thread at once.
        if (step != IndependentFileGroups::Cutter::Step::NewGroup || place == 0)
            continue;
        // Far enough ahead: the preparer waits on its own time, as waking it
        // would cost the remove thread more than an opening.
        while (countAhead() >= kMostAhead && !preparation.ended.load())
            std::this_thread::sleep_for(kPause);
        if (preparation.ended.load())
            return;
        if (preparation.passed.load() > place)
            continue;
        // Nothing is touched before the log has its reference. Not waited
        // for on the log's lock: this thread runs at the lowest priority,
        // and the log's thread would wait for it to get the processor back.
        while (
            !log.mayTouch(preparation.first + place) && !preparation.ended.load() && preparation.passed.load() <= place)
            std::this_thread::sleep_for(kPause);
        // The log may have taken long: the run may have ended or come here.
        if (preparation.ended.load())
            return;
        if (preparation.passed.load() > place)
            continue;
        // On the remove thread's own processor an opening ahead only takes
        // its time from the remove thread: the rest of the run goes without.
        const int processor = ::sched_getcpu();
        if (processor >= 0 && processor == preparation.removeProcessor.load(std::memory_order_relaxed))
            return;
        Preparation::Place& ready = preparation.places[place];
        ready.folder = Platform::RemovalSession::prepareFolder(cutter.groupFolder());
        if (!ready.folder)
            continue;
        int empty = Preparation::Place::Empty;
        if (ready.state.compare_exchange_strong(empty, Preparation::Place::Ready))
            ahead.push_back(place);
        else
            ready.folder.reset(); // its item came meanwhile
    }
}

std::shared_ptr<const FolderPreparer::Folder> FolderPreparer::takeFor(std::size_t index)
{
    if (!m_current || index < m_current->first || index - m_current->first >= m_current->places.size())
        return nullptr;
    const std::size_t place = index - m_current->first;
    m_current->passed.store(place + 1, std::memory_order_relaxed);
    m_current->removeProcessor.store(::sched_getcpu(), std::memory_order_relaxed);
    Preparation::Place& ready = m_current->places[place];
    if (ready.state.exchange(Preparation::Place::Passed) != Preparation::Place::Ready)
        return nullptr;
    return std::move(ready.folder);
}

void FolderPreparer::end()
{
    if (!m_current)
        return;
    m_current->ended = true;
    // The folders not taken are closed with the preparation, once the
    // preparer let go of it too.
    m_current.reset();
}
