#pragma once

#include <QWidget>

// The root view of the related-files pane: white, and the end of the road
// for keys. Space and Return go out as the application-wide key
// notification (the pane's controller acts on them); every other key stops
// here, so nothing behind the pane reacts to keys meant for its outline.
class AppDependenciesView : public QWidget {
    Q_OBJECT
public:
    explicit AppDependenciesView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
