#pragma once

#include <QSplitter>

// The applications screen's split view: a divider 1 point thick, drawn in
// the separator colour of the applications list.
class SplitViewWithDivider : public QSplitter {
    Q_OBJECT

public:
    explicit SplitViewWithDivider(QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};
