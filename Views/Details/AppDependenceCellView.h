#pragma once

#include "Views/Controls/TableCellViewWithTracking.h"

#include <QPointer>

#include <memory>

class AppDependencyItem;
class AppDependenceCellViewCheckboxHandler;
class QLabel;
class SpinningProgressIndicator;
class UMTickerScrollView;

namespace Platform {
class Button;
} // namespace Platform

// The cell of one related file, Dock icon or login item: expand button
// (for a folder with contents), check box, icon, name, the folder it lies
// in, and its size (a spinning wheel while it is measured). Under the
// pointer a reveal button shows; for a login item it is a question button.
// Sizes and reveal buttons of all such cells line up in one column: each
// cell offers its size's width to a shared tracker and moves its reveal
// button left until the widest size fits.
class AppDependenceCellView : public TableCellViewWithTracking {
    Q_OBJECT
public:
    static constexpr int Height = 44;
    static constexpr double OpenButtonTrailingToSizeLabel = 10;
    static constexpr double SizeLabelTrailingToSuperView = 16;

    explicit AppDependenceCellView(QWidget* parent = nullptr);
    ~AppDependenceCellView() override;

    void display(const std::shared_ptr<AppDependencyItem>& item, AppDependenceCellViewCheckboxHandler* handler);
    void updateCheckbox();
    void onDependecyItemSelectionDidChange(const std::shared_ptr<AppDependencyItem>& item);
    void onValueTrackerDidChangeValue(double value);

    int32_t depType() const { return m_depType; }
    const std::shared_ptr<AppDependencyItem>& depItem() const { return m_depItem; }
    QLabel* imageViewApplication() const { return m_imageViewApplication; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    Platform::Button* checkbox() const { return m_checkbox; }
    Platform::Button* expandButton() const { return m_expandButton; }
    Platform::Button* openButton() const { return m_openButton; }
    SpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    UMTickerScrollView* pathTickerView() const { return m_pathTickerView; }
    double openButtonTrailingToSuperView() const { return m_openButtonTrailingToSuperView; }

    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void setBackgroundStyle(Platform::TableRowView::BackgroundStyle style) override;

signals:
    void openButtonPressed(QWidget* sender);
    void expandButtonPressed(QWidget* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class Listener;

    void showSize();
    void showRevealButtonKind();
    void layoutSubviews();

    std::shared_ptr<Listener> m_listener;
    int32_t m_depType = 0;
    std::shared_ptr<AppDependencyItem> m_depItem;
    QLabel* m_imageViewApplication = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    Platform::Button* m_checkbox = nullptr;
    Platform::Button* m_expandButton = nullptr;
    Platform::Button* m_openButton = nullptr;
    SpinningProgressIndicator* m_progressIndicator = nullptr;
    UMTickerScrollView* m_pathTickerView = nullptr;
    AppDependenceCellViewCheckboxHandler* m_handler = nullptr;
    // The handler as an object, so that a handler that is gone is not called.
    QPointer<QObject> m_handlerGuard;
    double m_openButtonTrailingToSuperView = 80;
};
