#pragma once

#include "Views/Controls/TableCellViewWithTracking.h"

#include <QString>

class QLabel;

namespace Platform {
class Button;
} // namespace Platform

// A found file in the document search balloon: its icon and name, and a
// button, shown while the pointer is over the row, that reveals it.
class SpotlightCellView : public TableCellViewWithTracking {
    Q_OBJECT
public:
    explicit SpotlightCellView(QWidget* parent = nullptr);

    QLabel* textField() const { return m_textField; }
    QLabel* imageView() const { return m_imageView; }
    Platform::Button* openButton() const { return m_openButton; }
    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void openButtonPressed();
    void prepareForReuse() override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showOpenButtonWithPath();

    QLabel* m_imageView = nullptr;
    QLabel* m_textField = nullptr;
    Platform::Button* m_openButton = nullptr;
    QString m_path;
};
