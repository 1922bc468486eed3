#pragma once

#include "Views/Controls/TableCellViewWithTracking.h"

#include <QString>

#include <mutex>

class QLabel;

namespace Platform {
class Button;
}

// An entry cell of the Skip List table: icon, name, and a button that
// reveals the entry while the pointer is over it, when the entry has a
// place on disk. Its texts keep their colours on a selected row.
class PrefsTableCellView : public TableCellViewWithTracking {
    Q_OBJECT
public:
    explicit PrefsTableCellView(QWidget* parent = nullptr);

    // Null for none.
    QString revealPath() const;
    void setRevealPath(const QString& path);

    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void setBackgroundStyle(Platform::TableRowView::BackgroundStyle style) override;
    void openButtonPressed();

    QLabel* textField() const { return m_textField; }
    QLabel* imageView() const { return m_imageView; }
    Platform::Button* openButton() const { return m_openButton; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showOpenButtonWithRevealPath();

    QLabel* m_textField;
    QLabel* m_imageView;
    Platform::Button* m_openButton;
    mutable std::mutex m_revealPathLock;
    QString m_revealPath;
};
