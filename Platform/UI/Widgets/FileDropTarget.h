#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

class QMimeData;
class QWidget;

namespace Platform {

// The Mac's drag operations, as a destination answers a drag.
enum class DragOperation : unsigned { None = 0, Copy = 1, Link = 2, Generic = 4, Private = 8, Move = 16, Delete = 32 };

// What a drag over a destination carries: the dragged files' paths (only
// files of this machine; other dragged things give none) and the pointer's
// place in the destination view.
struct DraggingInfo {
    QStringList filenames;
    QPoint location;
};

// A view that takes dragged file names. A drag that draggingEntered
// answers with None goes no further: it is not dropped and not told of
// its leaving.
class DraggingDestination {
public:
    virtual ~DraggingDestination() = default;
    virtual DragOperation draggingEntered(const DraggingInfo& info) = 0;
    virtual void draggingExited() { }
    // True: the drop was taken.
    virtual bool performDragOperation(const DraggingInfo& info) = 0;
};

// Makes a view a dragging destination for file names: it turns Qt's drag
// events on the view into the destination's calls. Lives as long as the
// view; the destination must outlive it or unregister first.
class FileDropTarget : public QObject {
    Q_OBJECT
public:
    static FileDropTarget* registerForDraggedFilenames(QWidget& view, DraggingDestination& destination);
    static void unregisterDraggedTypes(QWidget& view);
    // The local files a drag carries, as plain paths (no trailing "/").
    static QStringList filenames(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileDropTarget(QWidget& view, DraggingDestination& destination);

    DraggingDestination& m_destination;
    bool m_entered = false;
};

} // namespace Platform
