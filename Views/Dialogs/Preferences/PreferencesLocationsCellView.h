#pragma once

#include "Views/Controls/TableCellViewWithTracking.h"

#include <optional>

class QLabel;

namespace Platform {
class Button;
}

// The cell of one folder of the Locations list: its icon, its path with the
// home folder shown as "~", and a button that reveals it while the pointer
// is over the row. Its texts keep their colours on a selected row.
class PreferencesLocationsCellView : public TableCellViewWithTracking {
    Q_OBJECT
public:
    static constexpr int kHeight = 35;

    explicit PreferencesLocationsCellView(QWidget* parent = nullptr);

    void setFolderPath(const QString& path);
    const std::optional<QString>& folderPath() const { return m_folderPath; }
    // The path as the cell shows it: the home folder, alone or as the
    // start of the path, becomes "~".
    static QString displayedPath(const QString& path, const QString& homeDirectory);

    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void setBackgroundStyle(Platform::TableRowView::BackgroundStyle style) override;
    void openButtonPressed();

    QLabel* nameLabel() const { return m_nameLabel; }
    Platform::Button* openButton() const { return m_openButton; }
    QLabel* folderImage() const { return m_folderImage; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_nameLabel;
    Platform::Button* m_openButton;
    QLabel* m_folderImage;
    std::optional<QString> m_folderPath;
};
