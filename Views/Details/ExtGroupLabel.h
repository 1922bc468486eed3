#pragma once

#include "Platform/UI/Widgets/TableCellView.h"

#include <QString>

class QLabel;

// A section title of the extensions outline: one line of text.
class ExtGroupLabel : public Platform::TableCellView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("ExtItemsGroupLabelCell");

    explicit ExtGroupLabel(QWidget* parent = nullptr);

    QLabel* textField() const { return m_textField; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_textField = nullptr;
};
