#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BundleTreeNode;

// Which of the identifiers the applications search hands over made a domain
// of their own, kept for the next scans. Whether one does is asked of the
// domains the tree holds when it comes (an identifier that wraps a known
// domain after a prefix makes none), and that search of every identifier
// for a known domain is half of the identifiers' work; a rescan of a Mac at
// rest hands over the same identifiers, in the same order, to a tree of the
// same domains, which decides alike. The search hands them over in batches
// cut by time, so what is kept is a run of identifiers as they came one
// after another with nothing else changing the tree between them, with the
// tree's shape before the run's first (every level below the root, with its
// depth): a batch takes the decisions of a kept run that begins on a tree of
// its shape, or that the scan's batches before it followed with nothing
// between them, for as many identifiers as it has in common with the run,
// and decides the rest itself. Safe to use from any thread.
class DecidedIdentifierBatches {
public:
    struct Run;

    // What one scan's batches met so far, kept by its separator between
    // them.
    struct Progress {
        // The kept run the batches followed to their last, and how far.
        std::shared_ptr<const Run> followed;
        qsizetype followedCount = 0;
        // The run of this scan's batches since the tree last changed
        // between two of them, and the copy of it that is kept.
        std::shared_ptr<Run> own;
        std::shared_ptr<const Run> ownKept;
        // How many levels the tree had been given once the last batch was
        // placed, and whether the one about to be placed follows it: levels
        // are only ever added, so a tree given none since is as the last
        // batch left it.
        bool placedBefore = false;
        quint64 additionsAfterLast = 0;
        bool followsLast = false;
    };

    // The shape of the tree before a batch, walked only when asked for and
    // then once: a batch that follows the last one to the end of a kept run
    // needs none.
    class ShapeBefore {
    public:
        explicit ShapeBefore(std::function<QString()> walk)
            : m_walk(std::move(walk))
        {
        }
        const QString& get()
        {
            if (!m_shape)
                m_shape = m_walk();
            return *m_shape;
        }

    private:
        std::function<QString()> m_walk;
        std::optional<QString> m_shape;
    };

    // The levels below the node, depth first with each node's children in
    // name order, each written with its depth and length: two trees of the
    // same shape and names, and only those, give the same text.
    static QString shapeBelow(const std::shared_ptr<BundleTreeNode>& root);

    // What is known of the batch about to be placed on a tree of the shape,
    // given `additions` levels so far: whether each of its first identifiers
    // made a domain of its own, as many as a kept run tells; the batch
    // decides the rest itself.
    static std::vector<bool> decided(
        Progress& progress, const std::vector<QString>& identifiers, quint64 additions, ShapeBefore& shape);
    // Keeps what the batch decided for the next scans (the run it belongs to
    // is kept when it goes another way than the runs kept before); the shape
    // is the tree's before the batch, and `additionsAfter` the levels the
    // tree had been given once it was placed. A few runs are kept, the last
    // ones.
    static void keep(Progress& progress, const std::vector<QString>& identifiers, const std::vector<bool>& ownDomains,
        ShapeBefore& shapeBefore, quint64 additionsAfter);

    // Forgets every run (tests).
    static void clear();
};
