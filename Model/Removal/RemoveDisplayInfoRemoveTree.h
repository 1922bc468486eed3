#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>

// The paths a removal job reports with their sizes, keyed by their path
// components, so that a path reported several times counts once (with the
// size given last). A folder and a file inside it, both reported, count
// both; a folder only passed through counts nothing. Names compare as the
// Mac's strings do: case matters, precomposed and decomposed accents are
// one name. One thread at a time.
class RemoveDisplayInfoRemoveTree {
public:
    RemoveDisplayInfoRemoveTree();
    ~RemoveDisplayInfoRemoveTree();
    RemoveDisplayInfoRemoveTree(const RemoveDisplayInfoRemoveTree&) = delete;
    RemoveDisplayInfoRemoveTree& operator=(const RemoveDisplayInfoRemoveTree&) = delete;

    // A URL without components records the size on the root.
    void addURL(const QUrl& url, int64_t size);
    // A local path, as its file URL would be.
    void addPath(const QString& path, int64_t size);
    // The sum of every recorded size.
    int64_t calculateTotalSizeSuitableForDisplay() const;
    // The key a path is recorded under: one for every spelling of the path.
    static QString keyOfPath(const QString& path);

private:
    class Node;
    const std::unique_ptr<Node> m_root;
};
