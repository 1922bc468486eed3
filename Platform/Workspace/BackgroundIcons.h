#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QThreadPool;

namespace Platform {

// Icons whose reading opens files that other programs put in place (a
// bundle's Info.plist and icon file, a pane's icon): they are read on a pool
// of threads of their own, never on the main thread, at most once at a time for a key, and the
// images are kept by key for the process (within a budget of memory, the
// least recently asked for going first). Main thread only.
class BackgroundIcons {
public:
    using Read = std::function<QImage()>;

    static constexpr int Threads = 2;
    // What the memory of the kept images may come to, in kilobytes; an
    // image larger than all of it is kept as none.
    static constexpr int BudgetKilobytes = 48 * 1024;

    // The image read for the key (null when the read found none). Until it
    // is there: nothing, with `read` started on the pool unless a read for
    // the key runs already, and `whenRead` run on the main thread once the
    // image is kept, while the receiver lives.
    static std::optional<QImage> image(
        const QString& key, const Read& read, QObject* receiver, std::function<void()> whenRead);

    // The threads the icons are read on.
    static QThreadPool& threads();

    // Forgets every image kept; a read under way keeps nothing, and its
    // waiters are told to ask again.
    static void clear();
};

} // namespace Platform
