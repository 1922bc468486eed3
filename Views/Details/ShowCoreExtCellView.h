#pragma once

#include "Platform/UI/Widgets/TableCellView.h"

#include <QString>

class QPushButton;

// The last row of the extension groups list: one button that shows the
// core groups, or hides them again while all extensions are listed.
class ShowCoreExtCellView : public Platform::TableCellView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("ShowCoreExtCell");

    explicit ShowCoreExtCellView(QWidget* parent = nullptr);

    QPushButton* displayCoreExtensionButton() const { return m_displayCoreExtensionButton; }
    // "Hide Core Extensions" while all extensions are listed, else "Show
    // Core Extensions".
    void updateButtonTitle();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* m_displayCoreExtensionButton = nullptr;
};
