#pragma once

#include "Views/Controls/TableCellViewWithTracking.h"

#include <QPointer>

#include <memory>

class AppDependencyGroup;
class AppDependenceHeaderCellViewCheckboxHandler;
class QLabel;

namespace Platform {
class Button;
class Popover;
} // namespace Platform

// The cell of a group's row: expand button, tri-state check box, the
// group's name and its count of files and folders, and a question button
// (under the pointer only) that explains the kind of group in a popover.
// The question buttons of all headers stand in the column of the files'
// reveal buttons. The cell listens to its group's selection.
class AppDependenceHeaderCellView : public TableCellViewWithTracking {
    Q_OBJECT
public:
    static constexpr int Height = 30;

    explicit AppDependenceHeaderCellView(QWidget* parent = nullptr);
    ~AppDependenceHeaderCellView() override;

    // None for the document-types row, whose caller fills the name and hides
    // the controls.
    void display(const std::shared_ptr<AppDependencyGroup>& group, AppDependenceHeaderCellViewCheckboxHandler* handler);
    // With true the name stands right of the expand button (no check box).
    void showNameLabelNearExpandButton(bool nearExpandButton);
    void updateCheckbox();
    void onGroupSelectionDidChange(const std::shared_ptr<AppDependencyGroup>& group);
    void questionButtonPressed();
    void onValueTrackerDidChangeValue(double value);

    const std::shared_ptr<AppDependencyGroup>& depGroup() const { return m_depGroup; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* infoLabel() const { return m_infoLabel; }
    Platform::Button* checkbox() const { return m_checkbox; }
    Platform::Button* expandButton() const { return m_expandButton; }
    Platform::Button* questionButton() const { return m_questionButton; }
    Platform::Popover* popover() const;
    double questionButtonTrailingToSuperView() const { return m_questionButtonTrailingToSuperView; }
    bool isNameLabelLeadingToCheckbox() const { return m_nameLabelLeadingToCheckbox; }

    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void prepareForReuse() override;
    void setBackgroundStyle(Platform::TableRowView::BackgroundStyle style) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class Listener;

    void layoutSubviews();
    void dropPopover();
    void onPopoverShownChanged(bool shown);

    std::shared_ptr<Listener> m_listener;
    QPointer<Platform::Popover> m_popover;
    std::shared_ptr<AppDependencyGroup> m_depGroup;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_infoLabel = nullptr;
    Platform::Button* m_checkbox = nullptr;
    Platform::Button* m_expandButton = nullptr;
    Platform::Button* m_questionButton = nullptr;
    AppDependenceHeaderCellViewCheckboxHandler* m_checkboxHandler = nullptr;
    // The handler as an object, so that a handler that is gone is not called.
    QPointer<QObject> m_handlerGuard;
    bool m_nameLabelLeadingToCheckbox = true;
    double m_questionButtonTrailingToSuperView = 16;
};
