#pragma once

#include <QWidget>

// The part of the related-files pane that holds the outline: the table
// header's colour with a fine line along its top edge.
class AppDependenciesInnerView : public QWidget {
    Q_OBJECT
public:
    explicit AppDependenciesInnerView(QWidget* parent = nullptr);

    static QColor headerLineColor();

protected:
    void paintEvent(QPaintEvent* event) override;
};
