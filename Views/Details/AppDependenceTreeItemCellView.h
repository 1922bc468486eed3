#pragma once

#include "Views/Details/TreeItemCellView.h"

// The entry cell of the related-files outline: its trailing button stands
// in the column of the files' reveal buttons, which the outline's shared
// tracker tells it.
class AppDependenceTreeItemCellView : public TreeItemCellView {
    Q_OBJECT
public:
    explicit AppDependenceTreeItemCellView(QWidget* parent = nullptr);

    void awakeFromNib() override;
    void onValueTrackerDidChangeValue(double value) override;
    double questionButtonTrailingToSuperView() const { return m_questionButtonTrailingToSuperView; }

protected:
    double openButtonTrailing() const override { return m_questionButtonTrailingToSuperView; }

private:
    double m_questionButtonTrailingToSuperView = 16;
};
