// The shared outline with 10,000 rows in groups of 20: a reload, a scroll
// from the top to the bottom and an expand-all, each frame timed (layout
// and painting of the visible rows), and the views made for it counted.
//
// Prints the longest frame of each phase (on the clock, and the main
// thread's processor time beside it) and the view counts; the last line is
// "outline/16ms ratio: <longest frame / 16 ms>" (below 1 meets the aim).
#include "MainLoopWatchdog.h"

#include "Platform/UI/Widgets/OutlineView.h"
#include "Platform/UI/Widgets/TableRowView.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int Groups = 500;
constexpr int RowsPerGroup = 20; // the group row and 19 items

struct Node {
    QString name;
    bool group = false;
    std::vector<std::shared_ptr<Node>> children;
};

class Controller : public Platform::OutlineViewDataSource, public Platform::OutlineViewDelegate {
public:
    explicit Controller(Platform::OutlineView& outline)
    {
        for (int g = 0; g < Groups; ++g) {
            auto group = std::make_shared<Node>(Node { QStringLiteral("Group %1").arg(g), true, {} });
            for (int i = 1; i < RowsPerGroup; ++i)
                group->children.push_back(
                    std::make_shared<Node>(Node { QStringLiteral("Item %1.%2").arg(g).arg(i), false, {} }));
            roots.push_back(group);
        }
        outline.registerViewFactory(QStringLiteral("Cell"), [] { return new QLabel; });
        outline.setDataSource(this);
        outline.setDelegate(this);
    }
    std::vector<std::shared_ptr<Node>> roots;

    static std::shared_ptr<Node> node(const Platform::OutlineItem& item) { return item.as<Node>(); }
    qsizetype numberOfChildrenOfItem(Platform::OutlineView&, const Platform::OutlineItem& item) override
    {
        return qsizetype(item.isNull() ? roots.size() : node(item)->children.size());
    }
    Platform::OutlineItem childOfItem(
        Platform::OutlineView&, qsizetype index, const Platform::OutlineItem& item) override
    {
        return Platform::OutlineItem::of((item.isNull() ? roots : node(item)->children)[size_t(index)]);
    }
    bool isItemExpandable(Platform::OutlineView&, const Platform::OutlineItem& item) override
    {
        return !node(item)->children.empty();
    }
    bool isGroupItem(Platform::OutlineView&, const Platform::OutlineItem& item) override { return node(item)->group; }
    double heightOfRowByItem(Platform::OutlineView&, const Platform::OutlineItem& item) override
    {
        return node(item)->group ? 30 : 44;
    }
    QWidget* viewForTableColumn(
        Platform::OutlineView& outline, const QString&, const Platform::OutlineItem& item) override
    {
        auto* label = qobject_cast<QLabel*>(outline.makeViewWithIdentifier(QStringLiteral("Cell")));
        label->setText(node(item)->name);
        return label;
    }
};

// A frame's time on the clock, and the main thread's processor time in it
// (its work, which the load of the machine does not stretch).
struct Frame {
    double wall = 0;
    double processor = 0;
    void longest(const Frame& other)
    {
        wall = std::max(wall, other.wall);
        processor = std::max(processor, other.processor);
    }
};

Frame timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    const double processor = threadProcessorMilliseconds();
    work();
    return { std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        threadProcessorMilliseconds() - processor };
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::OutlineView outline;
    Controller controller(outline);
    outline.setFloatsGroupRows(true);
    outline.resize(500, 600);
    outline.show();
    outline.expandItem(Platform::OutlineItem(), true);
    const int visibleRows = 600 / 30 + 1;

    // A frame: the change, its layout and the painting of what shows.
    auto frame = [&](const std::function<void()>& change) {
        return timed([&] {
            change();
            outline.repaint();
            QCoreApplication::processEvents();
        });
    };

    Frame reload;
    for (int i = 0; i < 5; ++i)
        reload.longest(frame([&] { outline.reloadData(); }));
    std::printf("rows: %lld, reload: longest frame %.2f ms (work %.2f ms)\n", (long long)outline.numberOfRows(),
        reload.wall, reload.processor);

    Frame scroll;
    int steps = 0;
    QScrollBar* bar = outline.verticalScrollBar();
    for (int y = 0; y <= bar->maximum(); y += 40, ++steps)
        scroll.longest(frame([&] { bar->setValue(y); }));
    std::printf("scroll top to bottom: %d frames, longest %.2f ms (work %.2f ms), rows with views now %lld\n", steps,
        scroll.wall, scroll.processor, (long long)outline.materializedRowCount());

    Frame expandAll;
    for (int i = 0; i < 3; ++i) {
        for (const auto& group : controller.roots)
            outline.collapseItem(Platform::OutlineItem::of(group));
        bar->setValue(0);
        expandAll.longest(frame([&] { outline.expandItem(Platform::OutlineItem(), true); }));
    }
    std::printf("expand all: longest frame %.2f ms (work %.2f ms)\n", expandAll.wall, expandAll.processor);

    const double longest = std::max({ reload.wall, scroll.wall, expandAll.wall });
    std::printf("longest frame %.2f ms, its work at most %.2f ms of processor time\n", longest,
        std::max({ reload.processor, scroll.processor, expandAll.processor }));
    std::printf("views made: %lld for %d visible rows (a row view and a cell each, margin %d rows a side)\n",
        (long long)outline.createdViewCount(), visibleRows, Platform::OutlineView::RowMargin);
    std::printf("outline/16ms ratio: %.3f\n", longest / 16.0);
    return 0;
}
