#pragma once

#include "Views/Controls/TableCellViewWithTracking.h"

class QLabel;

// A section cell of the Skip List table: its title in the common text
// colour.
class PrefsTableGroupCellView : public TableCellViewWithTracking {
    Q_OBJECT
public:
    explicit PrefsTableGroupCellView(QWidget* parent = nullptr);

    QLabel* textField() const { return m_textField; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_textField;
};
