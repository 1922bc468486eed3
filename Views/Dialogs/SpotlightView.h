#pragma once

#include <QWidget>

// The content of the document search balloon: its pale background.
class SpotlightView : public QWidget {
    Q_OBJECT
public:
    explicit SpotlightView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
