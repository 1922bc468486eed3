#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// The bottom bar's one-line summary: runs of plain and bold text, drawn
// right-aligned and cut at the tail with an ellipsis when they are wider
// than the label.
class BottomBarStatusLabel : public QWidget {
    Q_OBJECT

public:
    struct Run {
        QString text;
        bool bold = false;
    };

    explicit BottomBarStatusLabel(QWidget* parent = nullptr);

    void setRuns(QList<Run> runs);
    const QList<Run>& runs() const { return m_runs; }
    // The whole text, without styles.
    QString text() const;
    // What fits the label's width now: the text, or its cut form ending in
    // "…".
    QString displayedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fontFor(bool bold) const;
    // The runs as drawn at `width`, cut at the tail.
    QList<Run> fittedRuns(int width) const;

    QList<Run> m_runs;
};
