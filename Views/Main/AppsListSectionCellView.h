#pragma once

#include "Platform/UI/Widgets/TableCellView.h"

class QLabel;

// The cell of a section row of the applications list ("GroupCell"): the
// section's title.
class AppsListSectionCellView : public Platform::TableCellView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("GroupCell");

    explicit AppsListSectionCellView(QWidget* parent = nullptr);
    QLabel* textField() const { return m_textField; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_textField;
};
