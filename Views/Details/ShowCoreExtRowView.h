#pragma once

#include "Platform/UI/Widgets/TableRowView.h"

#include <QString>

// The row of the core-extensions button: the list's colour, never a
// selection.
class ShowCoreExtRowView : public Platform::TableRowView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("CoreRow");

    explicit ShowCoreExtRowView(QWidget* parent = nullptr);

protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override;
    void drawSelectionInRect(QPainter& painter, const QRectF& rect) override;
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override;
};
