#pragma once

#include "Platform/UI/Color.h"

#include <QWidget>

// A view that strokes a dashed border along its edges: white dashes 8
// long with gaps of 4, 2 points wide, unless set otherwise (setting does
// not redraw by itself). The line is centred on the edge.
class DashedBorderedView : public QWidget {
    Q_OBJECT
public:
    explicit DashedBorderedView(QWidget* parent = nullptr);
    // Back to the dashes above and a white border.
    void initValues();

    Platform::Color borderColor = Platform::Color::white();
    double dashWidth = 2.0;
    double dashLength = 8.0;
    double spaceBetweenDashes = 4.0;

protected:
    void paintEvent(QPaintEvent* event) override;
};
