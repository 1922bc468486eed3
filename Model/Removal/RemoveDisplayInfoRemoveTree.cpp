#include "Model/Removal/RemoveDisplayInfoRemoveTree.h"

#include <QHash>

namespace {

// The path's components joined again: "/" for the root folder, then each
// name, without doubled or trailing slashes, so that each spelling of one
// path gives one key; composed, so that both spellings of an accent do too
// (a slash composes with nothing, so the whole path can be composed at once).
QString keyOf(const QString& path)
{
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const bool clean = !path.contains(QLatin1String("//")) && (path.size() <= 1 || !path.endsWith(QLatin1Char('/')));
    QString key;
    if (clean) {
        key = path;
    } else {
        key = path.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
        if (absolute)
            key.prepend(QLatin1Char('/'));
    }
    return key.normalized(QString::NormalizationForm_C);
}

} // namespace

class RemoveDisplayInfoRemoveTree::Node {
public:
    // Each path's size, the one given last.
    QHash<QString, int64_t> sizes;
};

RemoveDisplayInfoRemoveTree::RemoveDisplayInfoRemoveTree()
    : m_root(std::make_unique<Node>())
{
}

RemoveDisplayInfoRemoveTree::~RemoveDisplayInfoRemoveTree() = default;

void RemoveDisplayInfoRemoveTree::addURL(const QUrl& url, int64_t size)
{
    addPath(url.isLocalFile() ? url.toLocalFile() : url.path(), size);
}

void RemoveDisplayInfoRemoveTree::addPath(const QString& path, int64_t size)
{
    m_root->sizes.insert(keyOf(path), size);
}

QString RemoveDisplayInfoRemoveTree::keyOfPath(const QString& path)
{
    return keyOf(path);
}

int64_t RemoveDisplayInfoRemoveTree::calculateTotalSizeSuitableForDisplay() const
{
    int64_t total = 0;
    for (auto it = m_root->sizes.cbegin(); it != m_root->sizes.cend(); ++it)
        total += it.value();
    return total;
}
