#pragma once

#include <QScrollArea>

// A scroll view with a 1-point border in the separator colour just inside
// its edges, drawn over whatever it shows.
class ScrollViewWithBorder : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollViewWithBorder(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_border;
};
