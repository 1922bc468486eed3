#pragma once

#include "Views/Details/TreeItemCellView.h"

#include <memory>

class ValueTrackerListener;

// The entry cell of the related-files outline: its trailing button stands
// in the column of the files' reveal buttons, which the outline's shared
// tracker tells it.
class AppDependenceTreeItemCellView : public TreeItemCellView {
    Q_OBJECT
public:
    explicit AppDependenceTreeItemCellView(QWidget* parent = nullptr);

    void awakeFromNib() override;
    void onValueTrackerDidChangeValue(double value);
    double questionButtonTrailingToSuperView() const { return m_questionButtonTrailingToSuperView; }

protected:
    double openButtonTrailing() const override { return m_questionButtonTrailingToSuperView; }

private:
    std::shared_ptr<ValueTrackerListener> m_listener;
    double m_questionButtonTrailingToSuperView = 16;
};
