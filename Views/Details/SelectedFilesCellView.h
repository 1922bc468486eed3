#pragma once

#include "Views/Controls/TableCellViewWithTracking.h"

#include <cstdint>
#include <memory>

class QLabel;
class SpinningProgressIndicator;
class TrackedValueListener;
class UMTickerScrollView;
class ValueTracker;
class WhiteTitleButton;

namespace Platform {
class Button;
} // namespace Platform

// The cell of a top-level row of the review list: icon, name (with the
// count of related items under it for an application), the size with a
// busy indicator until it is known, the removed or failed mark, and a
// reveal button under the pointer. Sizes of all such cells line up: each
// offers its size's width to one shared tracker and places its reveal
// button left of the widest.
class SelectedFilesCellView : public TableCellViewWithTracking {
    Q_OBJECT
public:
    enum class Kind { App, Single };
    static constexpr int AppHeight = 80;
    static constexpr int SingleHeight = 38;

    explicit SelectedFilesCellView(Kind kind, QWidget* parent = nullptr);
    ~SelectedFilesCellView() override;

    static std::shared_ptr<ValueTracker> sizeLabelWidthCellTracker();

    Kind kind() const { return m_kind; }
    QLabel* imageViewIcon() const { return m_imageViewIcon; }
    QLabel* textField() const { return m_textField; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    // Only the application cell has it.
    QLabel* appItemsDescription() const { return m_appItemsDescription; }
    QLabel* sharedMark() const { return m_sharedMark; }
    WhiteTitleButton* statusButton() const { return m_statusButton; }
    Platform::Button* openButton() const { return m_openButton; }
    SpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    // The folder of a file's row, under its name (rows of the same name
    // from two folders tell apart); none hides the line.
    UMTickerScrollView* pathTickerView() const { return m_pathTickerView; }
    void setFolder(const QString& folder);

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }
    int32_t depType() const { return m_depType; }
    void setDepType(int32_t type) { m_depType = type; }
    bool isRemovingProcessing() const { return m_isRemovingProcessing; }
    void setIsRemovingProcessing(bool removing) { m_isRemovingProcessing = removing; }
    // 90 points for an application uninstalled whole, 36 otherwise.
    void setAppNameLeading(int leading);
    // The name's top-left corner; the description follows under it.
    void setNameOrigin(const QPoint& origin);
    double openButtonTrailingToSuperView() const { return m_openButtonTrailing; }

    void tryToShowOpenButton();
    void openButtonPressed();
    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void setBackgroundStyle(Platform::TableRowView::BackgroundStyle style) override;
    void prepareForReuse() override;

signals:
    void statusButtonPressed(QWidget* button);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void layoutSubviews();
    void onSizeWidthTracked(double width);
    int iconSide() const { return m_kind == Kind::App ? 48 : 24; }

    const Kind m_kind;
    QLabel* m_imageViewIcon = nullptr;
    QLabel* m_textField = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_appItemsDescription = nullptr;
    QLabel* m_sharedMark = nullptr;
    WhiteTitleButton* m_statusButton = nullptr;
    Platform::Button* m_openButton = nullptr;
    SpinningProgressIndicator* m_progressIndicator = nullptr;
    UMTickerScrollView* m_pathTickerView = nullptr;
    std::shared_ptr<TrackedValueListener> m_trackerListener;
    QString m_path;
    int32_t m_depType = 0;
    bool m_isRemovingProcessing = false;
    int m_appNameLeading = 36;
    QPoint m_nameOrigin;
    double m_openButtonTrailing = 0;
};
