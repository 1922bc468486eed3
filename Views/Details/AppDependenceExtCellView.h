#pragma once

#include "Platform/UI/AttributedString.h"
#include "Views/Controls/TableCellViewWithTracking.h"

#include <QStringList>

#include <memory>

class QLabel;
class ValueTrackerListener;

namespace Platform {
class Button;
} // namespace Platform

// The cell of one document type an application opens: its icon, its name
// with its extensions, and (under the pointer, for real extensions) a
// question button that searches for documents of the type. The button
// stands in the column of the files' reveal buttons.
class AppDependenceExtCellView : public TableCellViewWithTracking {
    Q_OBJECT
public:
    static constexpr int Height = 38;

    explicit AppDependenceExtCellView(QWidget* parent = nullptr);

    void setText(const Platform::AttributedString& text);
    const Platform::AttributedString& text() const { return m_text; }
    void setImage(const QImage& image);
    QLabel* imageView() const { return m_imageView; }
    const QStringList& extensions() const { return m_extensions; }
    void setExtensions(const QStringList& extensions) { m_extensions = extensions; }
    Platform::Button* questionButton() const { return m_questionButton; }
    double questionButtonTrailingToSuperView() const { return m_questionButtonTrailingToSuperView; }
    void onValueTrackerDidChangeValue(double value);

    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void setBackgroundStyle(Platform::TableRowView::BackgroundStyle style) override;

signals:
    void questionButtonPressed(QWidget* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void layoutSubviews();
    QRectF textRect() const;

    Platform::AttributedString m_text;
    QLabel* m_imageView = nullptr;
    Platform::Button* m_questionButton = nullptr;
    QStringList m_extensions;
    std::shared_ptr<ValueTrackerListener> m_listener;
    double m_questionButtonTrailingToSuperView = 16;
};
