#pragma once

#include "Views/Controls/TableCellViewWithTracking.h"

#include <memory>

class QLabel;
class UMTickerScrollView;
class ValueTracker;
class ValueTrackerListener;

namespace Platform {
class Button;
} // namespace Platform

// The cell of one entry inside a related folder: icon, name, a small alias
// badge over the icon for an alias, and a reveal button under the pointer.
// Its text keeps a soft grey on any row.
class TreeItemCellView : public TableCellViewWithTracking {
    Q_OBJECT
public:
    static constexpr int Height = 20;

    explicit TreeItemCellView(QWidget* parent = nullptr);

    // What the interface file's loading does after the outlets are made.
    virtual void awakeFromNib();

    QLabel* imageView() const { return m_imageView; }
    QLabel* textField() const { return m_textField; }
    QLabel* aliasIconView() const { return m_aliasIconView; }
    Platform::Button* openButton() const { return m_openButton; }
    UMTickerScrollView* tickerScrollView() const { return m_tickerScrollView; }
    // The folder of the entry in the ticker, right after its name (none:
    // the ticker is the cell's owner's, in the place of the name).
    void setFolderBesideName(const QString& folder);
    QString folderBesideName() const { return m_folderBesideName; }

    static QColor textColor();

    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void setBackgroundStyle(Platform::TableRowView::BackgroundStyle style) override;

signals:
    void openButtonPressed(QWidget* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The distance of the reveal button's right edge from the cell's.
    virtual double openButtonTrailing() const { return 16; }
    void layoutSubviews();
    // Hands the cell every value of the tracker, its current one at once;
    // once per cell, whatever the number of calls.
    void followTrailingTracker(const std::shared_ptr<ValueTracker>& tracker);
    virtual void onValueTrackerDidChangeValue(double value) { (void)value; }

private:
    std::shared_ptr<ValueTrackerListener> m_trailingListener;
    QLabel* m_imageView = nullptr;
    QLabel* m_textField = nullptr;
    QLabel* m_aliasIconView = nullptr;
    Platform::Button* m_openButton = nullptr;
    UMTickerScrollView* m_tickerScrollView = nullptr;
    QString m_folderBesideName;
};
