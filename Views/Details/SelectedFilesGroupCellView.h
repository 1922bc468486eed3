#pragma once

#include "Platform/UI/Widgets/TableCellView.h"

class QLabel;

// The cell of a group name in the review list.
class SelectedFilesGroupCellView : public Platform::TableCellView {
    Q_OBJECT
public:
    explicit SelectedFilesGroupCellView(QWidget* parent = nullptr);

    QLabel* textField() const { return m_textField; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_textField = nullptr;
};
