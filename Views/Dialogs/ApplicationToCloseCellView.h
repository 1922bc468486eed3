#pragma once

#include "Platform/UI/Widgets/TableCellView.h"

class QLabel;

// A row of the close-applications alert: the application's icon, then its
// name.
class ApplicationToCloseCellView : public Platform::TableCellView {
    Q_OBJECT
public:
    static constexpr int kIconSize = 20;

    explicit ApplicationToCloseCellView(QWidget* parent = nullptr);

    QLabel* appNameLabel() const { return m_appNameLabel; }
    QLabel* appIconView() const { return m_appIconView; }

private:
    QLabel* m_appNameLabel;
    QLabel* m_appIconView;
};
