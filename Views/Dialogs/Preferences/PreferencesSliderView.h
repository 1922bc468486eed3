#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// A slider of nine positions with a label under each tick mark: the label
// of position 0 on its own, those of positions 1 to 8 in a parent view as
// the views with the tags 101 to 108, as the General tab finds them.
class PreferencesSliderView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPositions = 9;
    static constexpr int kFirstTag = 100;

    explicit PreferencesSliderView(QWidget* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    QLabel* allLabel() const { return m_allLabel; }
    QWidget* labelsParentView() const { return m_labelsParent; }
    // The view with the tag among the parent's children; none when no view
    // has it.
    static QWidget* viewWithTag(const QWidget& parent, int tag);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The centre of the tick mark of the position, in this view.
    int tickCentre(int position) const;

    QSlider* m_slider;
    QLabel* m_allLabel;
    QWidget* m_labelsParent;
};
