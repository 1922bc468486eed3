#pragma once

#include <QWidget>

// The strip behind the review screen's header: the group colour with a
// one-point line in the separator colour along its left, right and top.
class SelectedFilesDialogPurposeView : public QWidget {
    Q_OBJECT
public:
    explicit SelectedFilesDialogPurposeView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
