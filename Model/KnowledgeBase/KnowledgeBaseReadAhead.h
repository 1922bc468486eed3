#pragma once

#include <functional>

// The first read of the shared knowledge base, started on a thread of its
// own while the program goes on (the main window is made meanwhile), and
// what it makes waited for by those who read it: the shared instance, the
// system skip list it fills and the providers it registers with the bundle
// exclude list and the domain identifier builder. A reader of any of them
// calls waitUntilRead() first; so no walk, list or identity is made from a
// half-read or not yet read knowledge base, whichever thread asks first.
//
// The thread that reads (the one started here, or any other that came
// first to the shared instance and reads it itself) does not wait for
// itself.
class KnowledgeBaseReadAhead {
public:
    // Runs `read` on a queue of its own; until it returns, readers on other
    // threads wait. Nothing when a read started so is still running.
    static void start(std::function<void()> read);

    // Returns once no read started ahead is running, at once on the thread
    // that reads. Cheap when none runs (one atomic load).
    static void waitUntilRead();

    // Marks the calling thread as one that reads the knowledge base for as
    // long as the object lives: its own questions to the skip list and the
    // providers do not wait for the read they are part of.
    class Reading {
    public:
        Reading();
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        bool m_wasReading;
    };
};
