/*
 * Builds small trees of named nodes and shows them in an outline, acting as its data source and
 * delegate. The outline hands an item back with each question, nodeOf turns it into its node, and
 * the answer comes from that node and from the name sets a test has filled. Expansions, collapses,
 * selection changes and cell requests are recorded for the test to compare. The outline is held by
 * reference, so it must outlive the controller.
 */
#include "Views/Support/SampleTree.h"

namespace ViewsTestSupport {

std::vector<std::shared_ptr<SampleNode>> sampleGroups(int groups, int perGroup)
{
    std::vector<std::shared_ptr<SampleNode>> roots;
    for (int g = 0; g < groups; ++g) {
        auto group = std::make_shared<SampleNode>();
        group->name = QStringLiteral("Group %1").arg(g);
        group->group = true;
        for (int i = 0; i < perGroup; ++i) {
            auto leaf = std::make_shared<SampleNode>();
            // Both numbers count from 0: sampleGroups(2, 3) ends with "Item 1.2" under "Group 1".
            // With perGroup 0 the groups have no children and so cannot be expanded.
            leaf->name = QStringLiteral("Item %1.%2").arg(g).arg(i);
            group->children.push_back(leaf);
        }
        roots.push_back(group);
    }
    return roots;
}

SampleTreeController::SampleTreeController(Platform::OutlineView& outline)
    : m_outline(outline)
{
    // Both factories are registered before the outline gets its data source, so that a request for
    // a cell finds its identifier known.
    outline.registerViewFactory(QStringLiteral("Cell"), [] {
        auto* label = new QLabel;
        label->setIndent(4);
        return label;
    });
    outline.registerViewFactory(QStringLiteral("GroupCell"), [] {
        auto* label = new QLabel;
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setIndent(8);
        return label;
    });
    outline.setDataSource(this);
    outline.setDelegate(this);
}

SampleTreeController::~SampleTreeController()
{
    // The outline lives on after the controller and was given plain pointers to it, which must go
    // before they dangle.
    m_outline.setDataSource(nullptr);
    m_outline.setDelegate(nullptr);
}

std::shared_ptr<SampleNode> SampleTreeController::nodeOf(const Platform::OutlineItem& item)
{
    return item.as<SampleNode>();
}

std::shared_ptr<SampleNode> SampleTreeController::find(const QString& name) const
{
    // Works on a copy of the roots, so the tree stays as it is. Nodes are taken from the back: the
    // last root and its descendants come first, which decides the match when two nodes share a
    // name.
    std::vector<std::shared_ptr<SampleNode>> pending = roots;
    while (!pending.empty()) {
        auto node = pending.back();
        pending.pop_back();
        if (node->name == name)
            return node;
        pending.insert(pending.end(), node->children.begin(), node->children.end());
    }
    return nullptr;
}

Platform::OutlineItem SampleTreeController::itemNamed(const QString& name) const
{
    return Platform::OutlineItem::of(find(name));
}

qsizetype SampleTreeController::numberOfChildrenOfItem(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    // The null item stands for the invisible parent of the roots.
    if (item.isNull())
        return qsizetype(roots.size());
    return qsizetype(nodeOf(item)->children.size());
}

Platform::OutlineItem SampleTreeController::childOfItem(
    Platform::OutlineView&, qsizetype index, const Platform::OutlineItem& item)
{
    // The index must lie below what numberOfChildrenOfItem answered for the same item; it is not
    // checked here.
    const auto& children = item.isNull() ? roots : nodeOf(item)->children;
    return Platform::OutlineItem::of(children[size_t(index)]);
}

bool SampleTreeController::isItemExpandable(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    return !nodeOf(item)->children.empty();
}

QWidget* SampleTreeController::viewForTableColumn(
    Platform::OutlineView& outline, const QString&, const Platform::OutlineItem& item)
{
    ++cellRequests;
    const auto node = nodeOf(item);
    auto* label = qobject_cast<QLabel*>(
        outline.makeViewWithIdentifier(node->group ? QStringLiteral("GroupCell") : QStringLiteral("Cell")));
    // Set at each request, because a label from the pool may still carry another row's name.
    label->setText(node->name);
    return label;
}

double SampleTreeController::heightOfRowByItem(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    return nodeOf(item)->group ? 24 : 22;
}

bool SampleTreeController::isGroupItem(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    return nodeOf(item)->group;
}

bool SampleTreeController::shouldSelectItem(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    const auto node = nodeOf(item);
    // Group rows refuse selection whatever the set holds; leaves are refused by name.
    return !node->group && !unselectable.contains(node->name);
}

bool SampleTreeController::shouldExpandItem(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    return !refusedExpansion.contains(nodeOf(item)->name);
}

bool SampleTreeController::shouldCollapseItem(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    return !refusedCollapse.contains(nodeOf(item)->name);
}

void SampleTreeController::itemDidExpand(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    didExpand << nodeOf(item)->name;
}

void SampleTreeController::itemDidCollapse(Platform::OutlineView&, const Platform::OutlineItem& item)
{
    didCollapse << nodeOf(item)->name;
}

void SampleTreeController::selectionDidChange(Platform::OutlineView&)
{
    ++selectionChanges;
}

} // namespace ViewsTestSupport
