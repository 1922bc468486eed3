#pragma once

#include "Views/Details/TreeItemCellView.h"

#include <QString>

// The cell of one related file of an extension in the extensions outline:
// its reveal button stands in the column of the extension cells' reveal
// buttons, which the outline's shared tracker tells it.
class ExtItemDependencyCellView : public TreeItemCellView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("ExtItemDependencyCell");

    explicit ExtItemDependencyCellView(QWidget* parent = nullptr);

    void awakeFromNib() override;
    void onValueTrackerDidChangeValue(double value) override;
    double openButtonTrailingToSuperView() const { return m_openButtonTrailingToSuperView; }

protected:
    double openButtonTrailing() const override { return m_openButtonTrailingToSuperView; }

private:
    double m_openButtonTrailingToSuperView = 16;
};
