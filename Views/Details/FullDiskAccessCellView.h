#pragma once

#include "Platform/UI/Widgets/TableCellView.h"
#include "Views/Dialogs/FullDiskAccessWindowController.h"

#include <QPointer>

class CustomButton;
class QLabel;

// Told when the Full Disk Access sheet has closed, granted or not.
class FullDiskAccessCellViewListener {
public:
    virtual ~FullDiskAccessCellViewListener() = default;
    virtual void grantAccessWindowClosed() = 0;
};

// The last row of the browser extensions while Safari's folder cannot be
// read: why, and a Grant Access button that opens the instructions' sheet
// over the window and, a moment later, the privacy settings.
class FullDiskAccessCellView : public Platform::TableCellView {
    Q_OBJECT
public:
    static inline const QString Identifier = QStringLiteral("FullDiskAccessCell");
    // The privacy settings open this long after the sheet.
    static constexpr int SettingsDelayMs = 200;

    explicit FullDiskAccessCellView(QWidget* parent = nullptr);
    void awakeFromNib();

    QLabel* titleLabel() const { return m_titleLabel; }
    CustomButton* grantAccessButton() const { return m_grantAccessButton; }
    void setListener(FullDiskAccessCellViewListener* listener) { m_listener = listener; }
    FullDiskAccessWindowController* childWindow() const { return m_childWindow; }

    void grantAccessPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_titleLabel = nullptr;
    CustomButton* m_grantAccessButton = nullptr;
    FullDiskAccessCellViewListener* m_listener = nullptr;
    QPointer<FullDiskAccessWindowController> m_childWindow;
};
