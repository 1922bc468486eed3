/*
 * Mirrors three removal settings in check boxes and opens the folder of the logs. The stored
 * settings are the reference: updateData copies them into the boxes, and a click goes the other
 * way, its selector writing the state of the box back. Once loadDefaultInformation has run, a
 * change of the settings made elsewhere also reaches the boxes, through a notification that calls
 * updateData.
 */
#include "Views/Dialogs/Preferences/PreferencesRemoveView.h"
#include "Views/Controls/OpenFailureAlert.h"

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/VQLog.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"
#include "Views/Dialogs/Preferences/PreferencesParts.h"
#include "Views/Texts/PreferencesWCLocalizable.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The logs tell which files of the user were removed: the folder is made
// for the user alone.
constexpr uint32_t kLogFolderMode = 0700;
// The description starts under the check box's title.
constexpr int kDescriptionIndent = 24;

} // namespace

// The boxes stay without their stored state here; that comes with the first updateData.
PreferencesRemoveView::PreferencesRemoveView(QWidget* parent)
    : NSViewWindowNotDraggable(parent)
    , m_removePermanentlyButton(new PreferencesCheckboxButton(this))
    , m_showSuccessfulRemoveWindow(new PreferencesCheckboxButton(this))
    , m_logRemovedButton(new PreferencesCheckboxButton(this))
    , m_removePermanentlyDescriptionTextField(PreferencesParts::makeLabel(this, 12.0, true))
    , m_showLogsButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("PreferencesRemoveView"));
    for (PreferencesCheckboxButton* box :
        { m_removePermanentlyButton, m_showSuccessfulRemoveWindow, m_logRemovedButton })
        box->awakeFromNib();
    layOut();
    awakeFromNib();

    // The selectors read the box with isOn, so they rely on the box having its new state by the
    // time clicked is emitted.
    connect(m_removePermanentlyButton, &QAbstractButton::clicked, this, [this] { removePermanentlyButtonSelector(); });
    connect(m_showSuccessfulRemoveWindow, &QAbstractButton::clicked, this,
        [this] { showSuccessfullRemoveWindowSelector(); });
    connect(m_logRemovedButton, &QAbstractButton::clicked, this, [this] { logRemovedFilesSelector(); });
    connect(m_showLogsButton, &QPushButton::clicked, this, [this] { showLogsSelector(); });
}

PreferencesRemoveView::~PreferencesRemoveView()
{
    // The notification's callback holds a plain pointer to this view, so the registration has to
    // end before the view does. The token's address is the key it was registered under.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

void PreferencesRemoveView::layOut()
{
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(PreferencesParts::kMargin, 24, PreferencesParts::kMargin, 24);
    rows->setSpacing(8);
    // Aligned to the left, a box keeps its own width; without that the layout would stretch it,
    // and its clickable area, across the tab.
    rows->addWidget(m_removePermanentlyButton, 0, Qt::AlignLeft);
    // The indent is a margin of the label, not spaces in its text, so wrapped lines start under
    // the title as well.
    m_removePermanentlyDescriptionTextField->setContentsMargins(kDescriptionIndent, 0, 0, 0);
    rows->addWidget(m_removePermanentlyDescriptionTextField);
    rows->addSpacing(14);
    rows->addWidget(m_showSuccessfulRemoveWindow, 0, Qt::AlignLeft);
    rows->addSpacing(14);
    rows->addWidget(m_logRemovedButton, 0, Qt::AlignLeft);
    rows->addSpacing(6);
    auto* logs = new QHBoxLayout;
    logs->addSpacing(kDescriptionIndent);
    logs->addWidget(m_showLogsButton);
    // The stretch takes the rest of the row and keeps the button at its natural width, next to the
    // indent.
    logs->addStretch(1);
    rows->addLayout(logs);
    // Spare height collects at the bottom, so the rows stay together at the top when the tab is
    // taller than they need.
    rows->addStretch(1);
}

void PreferencesRemoveView::awakeFromNib()
{
    using Texts = PreferencesWCLocalizable;
    m_removePermanentlyButton->setTitle(Texts::removeFilesPermanentlyTitle());
    m_logRemovedButton->setTitle(Texts::logRemovedFilesTitle());
    m_showSuccessfulRemoveWindow->setTitle(Texts::showSuccessfulRemoveWindowTitle());
    m_removePermanentlyDescriptionTextField->setText(Texts::removeFilesPermanentlyDescription());
    m_showLogsButton->setText(Texts::showLogsButtonTitle());
    m_showLogsButton->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 13.0));
    m_showLogsButton->setMinimumSize(110, 28);
    // A push button draws its title in the ButtonText role, so setCommonTextColor, which sets
    // WindowText, would not colour it.
    QPalette palette = m_showLogsButton->palette();
    palette.setColor(QPalette::ButtonText, NSColorExtra::commonTextColor().toQColor());
    m_showLogsButton->setPalette(palette);
    PreferencesParts::setCommonTextColor(*m_removePermanentlyDescriptionTextField);
}

void PreferencesRemoveView::loadDefaultInformation()
{
    // The review screen has a box of its own for the confirmation; either
    // one changed shows in the other.
    Platform::NotificationCenter::defaultCenter().addObserver(m_observerToken,
        AppNotification::SettingsDidChangeNotificationName(), [this](const Platform::Notification&) { updateData(); });
    // The notification reports later changes only, so the present values are read once here.
    updateData();
}

// Runs on each switch to this tab, on each settings notification, and once before
// loadDefaultInformation. It needs nothing but the stored settings, so the order does not matter
// to it.
void PreferencesRemoveView::updateData()
{
    m_removePermanentlyButton->setOn(NSUserDefaultsSettings::removeFilesPermanently());
    m_showSuccessfulRemoveWindow->setOn(NSUserDefaultsSettings::showSuccessfulRemoveWindow());
    m_logRemovedButton->setOn(NSUserDefaultsSettings::logRemovedFiles());
}

// Like the two selectors below, stores the state the box has after the click. There is no confirm
// step: closing the window neither saves nor reverts anything.
void PreferencesRemoveView::removePermanentlyButtonSelector()
{
    NSUserDefaultsSettings::setRemoveFilesPermanently(m_removePermanentlyButton->isOn());
}

void PreferencesRemoveView::showSuccessfullRemoveWindowSelector()
{
    NSUserDefaultsSettings::setShowSuccessfulRemoveWindow(m_showSuccessfulRemoveWindow->isOn());
}

void PreferencesRemoveView::logRemovedFilesSelector()
{
    NSUserDefaultsSettings::setLogRemovedFiles(m_logRemovedButton->isOn());
}

// An empty path means there is no folder to show, and the click does nothing. A missing folder is
// created first, since there would be nothing to open otherwise; the mode is applied in that case
// alone, and a folder that exists keeps its own.
void PreferencesRemoveView::showLogsSelector()
{
    const QString folder = VQLog::shared().logFolderPath();
    if (folder.isEmpty())
        return;
    const auto& fileManager = Platform::FileManager::defaultManager();
    // A failure leaves the opening to say what is missing.
    if (!fileManager.resourceValues(folder).exists)
        fileManager.createDirectoryAtPath(folder, true, nullptr, kLogFolderMode);
    OpenFailureAlert::openFolder(folder, this);
}
