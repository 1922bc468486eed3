#pragma once

#include "Platform/UI/Widgets/TableCellView.h"

#include <QString>

class QLabel;

// A section title of the extensions outline with the section's icon before
// the text.
class GroupLabelWithIconCell : public Platform::TableCellView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("ExtItemsGroupLabelWithIconCell");
    static constexpr int IconSide = 16;

    explicit GroupLabelWithIconCell(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* titleImage() const { return m_titleImage; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_titleLabel = nullptr;
    QLabel* m_titleImage = nullptr;
};
