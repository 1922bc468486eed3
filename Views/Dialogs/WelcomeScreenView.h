#pragma once

#include "Platform/UI/Widgets/FileDropTarget.h"

#include <QWidget>

// The welcome screen's own view and its drop target: it takes a drag of
// exactly the Applications folder and reports a folder dropped on it with
// "WelcomeScreenVC::FolderAddedNotification".
class WelcomeScreenView : public QWidget, public Platform::DraggingDestination {
    Q_OBJECT
public:
    explicit WelcomeScreenView(QWidget* parent = nullptr);
    ~WelcomeScreenView() override;

    Platform::DragOperation draggingEntered(const Platform::DraggingInfo& info) override;
    bool performDragOperation(const Platform::DraggingInfo& info) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
