/*
 * Sends made-up drag events to a plain widget and checks what reaches the destination registered
 * for it. Each helper delivers its event synchronously, so the acceptance can be read as soon as
 * the call returns. The destination records the calls in order, and its answers can be changed
 * between drags to play an accepted drag, a failed drop and a refused drag.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Widgets/FileDropTarget.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace FileDropTargetTestFile {

namespace {

// Set answer and takeDrop before sending the events they should affect. The name lists hold just
// the latest drag's files, and clearing calls leaves them as they were.
struct Destination : Platform::DraggingDestination {
    Platform::DragOperation answer = Platform::DragOperation::Copy;
    bool takeDrop = true;
    QStringList calls;
    QStringList entered;
    QStringList dropped;
    Platform::DragOperation draggingEntered(const Platform::DraggingInfo& info) override
    {
        calls << "entered";
        entered = info.filenames;
        return answer;
    }
    void draggingExited() override { calls << "exited"; }
    bool performDragOperation(const Platform::DraggingInfo& info) override
    {
        calls << "drop";
        dropped = info.filenames;
        return takeDrop;
    }
};

// The caller owns the result and must keep it alive while events use it, since drag events only
// point to their data.
QMimeData* filesData(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

bool enter(QWidget& view, const QMimeData* data)
{
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
    return event.isAccepted();
}

bool drop(QWidget& view, const QMimeData* data)
{
    QDropEvent event(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
    return event.isAccepted();
}

void leave(QWidget& view)
{
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(&view, &event);
}

} // namespace

TEST(FileDropTarget, OnlyLocalFilesArePathsAndTheyArePlain)
{
    // The web and mail addresses are dropped and the order is kept. The trailing slash goes, the
    // \"..\" step is resolved, and the # stays part of the name because fromLocalFile does not
    // read it as a fragment.
    std::unique_ptr<QMimeData> data(
        filesData({ QUrl::fromLocalFile("/Applications/Notes Pad.app/"), QUrl("https://example.com/x.app"),
            QUrl::fromLocalFile("/Users/brisko/Desktop/../Downloads/a#b.dmg"), QUrl("mailto:someone@example.com") }));
    EXPECT_EQ(Platform::FileDropTarget::filenames(data.get()),
        QStringList({ "/Applications/Notes Pad.app", "/Users/brisko/Downloads/a#b.dmg" }));
    QMimeData text;
    text.setText("/Applications/Notes.app");
    EXPECT_TRUE(Platform::FileDropTarget::filenames(&text).isEmpty()) << "text is no file name";
    EXPECT_TRUE(Platform::FileDropTarget::filenames(nullptr).isEmpty());
}

TEST(FileDropTarget, TurnsDragsIntoTheDestinationsCalls)
{
    QWidget window;
    Destination destination;
    Platform::FileDropTarget::registerForDraggedFilenames(window, destination);
    EXPECT_TRUE(window.acceptDrops());
    std::unique_ptr<QMimeData> data(filesData({ QUrl::fromLocalFile("/Applications/Notes.app") }));

    EXPECT_TRUE(enter(window, data.get()));
    leave(window);
    // The leave ended the first drag, so the drop needs a new enter before it.
    EXPECT_TRUE(enter(window, data.get()));
    EXPECT_TRUE(drop(window, data.get()));
    EXPECT_EQ(destination.calls, QStringList({ "entered", "exited", "entered", "drop" }));
    EXPECT_EQ(destination.entered, QStringList { "/Applications/Notes.app" });
    EXPECT_EQ(destination.dropped, QStringList { "/Applications/Notes.app" });

    destination.calls.clear();
    // Accepting the drag does not settle the drop: the false from performDragOperation leaves the
    // drop event unaccepted.
    destination.takeDrop = false;
    EXPECT_TRUE(enter(window, data.get()));
    EXPECT_FALSE(drop(window, data.get()));

    // A refused drag is neither dropped nor told of its leaving.
    destination.calls.clear();
    // With None the enter event stays unaccepted, and the leave and drop after it do not reach the
    // destination, so just one call is recorded.
    destination.answer = Platform::DragOperation::None;
    EXPECT_FALSE(enter(window, data.get()));
    leave(window);
    EXPECT_FALSE(drop(window, data.get()));
    EXPECT_EQ(destination.calls, QStringList { "entered" });

    Platform::FileDropTarget::unregisterDraggedTypes(window);
    EXPECT_FALSE(window.acceptDrops());
    destination.calls.clear();
    enter(window, data.get());
    EXPECT_TRUE(destination.calls.isEmpty());
}

} // namespace FileDropTargetTestFile
