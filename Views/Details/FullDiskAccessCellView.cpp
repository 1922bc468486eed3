/*
 * Shows a centred text over a button and runs what follows a click. The press opens a sheet on the
 * cell's window and, if there is a valid settings address, starts a timer that opens it and then
 * brings the settings forward. The listener hears only of the sheet's closing. Sheet and timer can
 * both outlive the cell, so neither callback relies on it being there.
 */
#include "Views/Details/FullDiskAccessCellView.h"

#include "Core/FullDiskAccessManager.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Network/PromoManager.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/CustomButton.h"
#include "Views/Dialogs/FullDiskAccessWindowController.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <QLabel>
#include <QTimer>

FullDiskAccessCellView::FullDiskAccessCellView(QWidget* parent)
    : Platform::TableCellView(parent)
    , m_titleLabel(new QLabel(this))
    , m_grantAccessButton(new CustomButton(this))
{
    // The constructor makes this call itself; another one would connect the button again, and one
    // click would then run grantAccessPressed() twice.
    awakeFromNib();
}

void FullDiskAccessCellView::awakeFromNib()
{
    m_titleLabel->setText(ExtensionsLocalizable::fullDiskAccessCellContents(PromoManager::getAppName()));
    QFont font = m_titleLabel->font();
    font.setPixelSize(14);
    m_titleLabel->setFont(font);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0x4F, 0x6B, 0xB3));
    m_titleLabel->setPalette(palette);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_grantAccessButton->setTitle(ExtensionsLocalizable::fullDiskAccessCellButtonTitle());
    m_grantAccessButton->setImage(Platform::Image::named(QStringLiteral("CustomButtonBG100")));
    m_grantAccessButton->setAlternateImage(Platform::Image::named(QStringLiteral("CustomButtonBG100_click")));
    connect(m_grantAccessButton, &QAbstractButton::clicked, this, [this] { grantAccessPressed(); });
}

void FullDiskAccessCellView::resizeEvent(QResizeEvent* event)
{
    Platform::TableCellView::resizeEvent(event);
    m_titleLabel->setGeometry(20, 14, width() - 40, 24);
    const int buttonWidth = 130;
    // Centred: in a cell 400 wide the button starts at 135.
    m_grantAccessButton->setGeometry((width() - buttonWidth) / 2, 46, buttonWidth, 30);
}

void FullDiskAccessCellView::grantAccessPressed()
{
    // For a widget without a parent window() returns the widget itself, hence the comparison with
    // this.
    QWidget* host = window();
    // A cell being reused stands in no window.
    if (!host || host == this || !isVisible())
        return;
    auto* sheet = new FullDiskAccessWindowController(host);
    m_childWindow = sheet;
    // The table may delete the cell while the sheet is still open, so the callback checks this
    // guarded pointer first.
    const QPointer<FullDiskAccessCellView> self(this);
    Platform::ModalRunner::shared()->beginSheetWindow(sheet, host, [self, sheet](long) {
        if (self && self->m_listener)
            self->m_listener->grantAccessWindowClosed();
        // Deletion waits for the event loop, since the sheet may still be in use while its closing
        // callback runs.
        QTimer::singleShot(0, sheet, [sheet] { sheet->deleteLater(); });
    });
    const QUrl url = FullDiskAccessManager::fullDiskAccessUrl();
    if (!url.isValid())
        return;
    // The timer has no context object and holds its own copy of the address, so it fires even if
    // the cell is gone.
    QTimer::singleShot(SettingsDelayMs, [url] {
        Platform::URLOpener::shared()->openURL(url);
        // A fixed text: it brings the settings to the front.
        makeBashTaskFactory(
            CustomBashScript::make(
                QStringLiteral("osascript -e 'tell application \"System Preferences\" to activate'"), std::nullopt))
            .runBashTask();
    });
}
