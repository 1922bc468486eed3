/*
 * Fills the General tab with check boxes and two threshold sliders, and stores what the user
 * changes in the visible ones. updateData() carries the stored settings and the texts into the
 * widgets, while the click and valueChanged handlers carry the user's choices back. A slider holds
 * only a position from 0 to 8: one pair of tables turns it into the stored threshold, another into
 * the text under it, and positionOfValue() goes from a stored threshold back to a position. The
 * constructor sets neither values nor texts, so loadDefaultInformation() or updateData() has to
 * run before the tab is shown.
 */
#include "Views/Dialogs/Preferences/PreferencesGeneralView.h"

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Platform/Foundation/ByteCountFormatter.h"
#include "Platform/Foundation/DateComponentsFormatter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/Styling/MarkupTextStyles.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"
#include "Views/Controls/TQTextViewContainer.h"
#include "Views/Controls/UneditableTextView.h"
#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"
#include "Views/Dialogs/Preferences/PreferencesParts.h"
#include "Views/Dialogs/Preferences/PreferencesSliderView.h"
#include "Views/Texts/PreferencesWCLocalizable.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Added by the layout between neighbouring items, on top of the explicit addSpacing() amounts in
// layOut().
constexpr int kRowSpacing = 8;
// The descriptions start under the check boxes' titles.
constexpr int kDescriptionIndent = 24;
// The anonymous-data text is measured and fixed at this width; the other descriptions wrap to the
// width the layout gives them.
constexpr int kDescriptionWidth = 520;

// The binary amounts the size labels name (1 MB ... 500 MB, 1 GB).
constexpr std::array<uint64_t, PreferencesGeneralView::kSliderPositions> kSizeLabelAmounts
    = { 0, 1ULL << 20, 2ULL << 20, 5ULL << 20, 10ULL << 20, 50ULL << 20, 100ULL << 20, 500ULL << 20, 1024ULL << 20 };
// The components the age labels name: the last one three years.
const Platform::DateComponents kAgeLabelComponents[PreferencesGeneralView::kSliderPositions] = {
    {},
    { 0, 0, 0, 1 },
    { 0, 0, 1, 0 },
    { 0, 0, 2, 0 },
    { 0, 1, 0, 0 },
    { 0, 3, 0, 0 },
    { 0, 6, 0, 0 },
    { 1, 0, 0, 0 },
    { 3, 0, 0, 0 },
};

// The left margin is inside the label, so wrapped lines are indented as well as the first. Plain
// text keeps Qt from reading a description as rich text. The colour is not set here but in
// updateData().
QLabel* makeDescription(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 12.0));
    label->setContentsMargins(kDescriptionIndent, 0, 0, 0);
    return label;
}

// A plain child widget does not paint its Window colour unless autoFillBackground is on; without
// it the line would be invisible. The fixed height keeps the layout from stretching it.
QWidget* separator(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor(226, 228, 234));
    line->setPalette(palette);
    return line;
}

} // namespace

// Every widget is created as a child of this view, so Qt deletes them with it and the raw pointers
// own nothing.
PreferencesGeneralView::PreferencesGeneralView(QWidget* parent)
    : NSViewWindowNotDraggable(parent)
    , m_pMonitorTrashFolder(new PreferencesCheckboxButton(this))
    , m_pMonitorTrashFolderDescriptionLabel(makeDescription(this))
    , m_pUnsafeUninstallMode(new PreferencesCheckboxButton(this))
    , m_pUnsafeUninstallModeDescriptionLabel(makeDescription(this))
    , m_pSearchFilesInSystemFoldersButton(new PreferencesCheckboxButton(this))
    , m_pSearchFilesInSystemFoldersDescriptionTextField(makeDescription(this))
    , m_pSizeSliderView(new PreferencesSliderView(this))
    , m_pDateSliderView(new PreferencesSliderView(this))
    , m_pSliderSectionTitle(new QLabel(this))
    , m_pSendAnonymousData(new PreferencesCheckboxButton(this))
    , m_pSeparatorImageView(separator(this))
    , m_sendAnonymousDataTextView(new TQTextViewContainer(this))
{
    setObjectName(QStringLiteral("PreferencesGeneralView"));
    m_pSliderSectionTitle->setTextFormat(Qt::PlainText);
    m_pSliderSectionTitle->setFont(NSFontOpenSans::openSansWithSize(13));
    m_sendAnonymousDataTextView->awakeFromNib();
    for (PreferencesCheckboxButton* box :
        { m_pMonitorTrashFolder, m_pUnsafeUninstallMode, m_pSearchFilesInSystemFoldersButton, m_pSendAnonymousData })
        box->awakeFromNib();
    layOut();

    // Each box connected its own toggling in its constructor, and Qt calls slots in the order of
    // connection. The handlers below therefore read the state after the click: a box that was off
    // already answers isOn() with true.
    connect(m_pMonitorTrashFolder, &QAbstractButton::clicked, this, [this] { onMonitorTrashFolderButtonPressed(); });
    connect(m_pUnsafeUninstallMode, &QAbstractButton::clicked, this, [this] { onUnsafeUninstallModeButtonPressed(); });
    connect(m_pSendAnonymousData, &QAbstractButton::clicked, this, [this] { onSendAnonymousDataButtonPressed(); });
    connect(m_pSearchFilesInSystemFoldersButton, &QAbstractButton::clicked, this,
        [this] { onSearchFilesInSystemFoldersButtonPressed(); });
    // valueChanged is emitted for setValue() calls in code as well as for the user's moves, which
    // is why the setDefault... methods block the slider's signals.
    connect(sizeSlider(), &QSlider::valueChanged, this, [this] { onSizeSliderValueChanged(); });
    connect(dateIntervalSlider(), &QSlider::valueChanged, this, [this] { onDateIntervalSliderValueChanged(); });
}

PreferencesGeneralView::~PreferencesGeneralView() = default;

// Builds the column from top to bottom: three boxes with descriptions, a line, the two sliders
// under their title, another line, and the anonymous-data box with its text. The stretch at the
// end takes up the spare height, so the rows stay together at the top.
void PreferencesGeneralView::layOut()
{
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(PreferencesParts::kMargin, 24, PreferencesParts::kMargin, 24);
    rows->setSpacing(kRowSpacing);
    // The left alignment keeps a box at its own width; without it the box would fill the row and a
    // click far to the right of its title would toggle it. The 10 points are a separate layout
    // item, so they remain even when both widgets of a row are hidden.
    const auto addRow = [rows](QWidget* box, QWidget* description) {
        rows->addWidget(box, 0, Qt::AlignLeft);
        rows->addWidget(description);
        rows->addSpacing(10);
    };
    addRow(m_pMonitorTrashFolder, m_pMonitorTrashFolderDescriptionLabel);
    addRow(m_pUnsafeUninstallMode, m_pUnsafeUninstallModeDescriptionLabel);
    addRow(m_pSearchFilesInSystemFoldersButton, m_pSearchFilesInSystemFoldersDescriptionTextField);
    rows->addWidget(m_pSeparatorImageView);
    rows->addSpacing(6);
    rows->addWidget(m_pSliderSectionTitle);
    rows->addWidget(m_pSizeSliderView);
    rows->addSpacing(4);
    rows->addWidget(m_pDateSliderView);
    rows->addSpacing(14);
    rows->addWidget(separator(this));
    rows->addSpacing(6);
    rows->addWidget(m_pSendAnonymousData, 0, Qt::AlignLeft);
    // The text view keeps 5 points of padding of its own.
    auto* description = new QHBoxLayout;
    // 24 - 5 = 19 points here, plus the text view's own 5, puts the text at 24, in line with the
    // other descriptions.
    description->addSpacing(kDescriptionIndent - 5);
    description->addWidget(m_sendAnonymousDataTextView);
    description->addStretch(1);
    rows->addLayout(description);
    rows->addStretch(1);
}

QSlider* PreferencesGeneralView::sizeSlider() const
{
    return m_pSizeSliderView->slider();
}

QSlider* PreferencesGeneralView::dateIntervalSlider() const
{
    return m_pDateSliderView->slider();
}

// Values and texts are loaded first, then the visibility of the rows is settled. It can be called
// again, since each step only sets a state.
void PreferencesGeneralView::loadDefaultInformation()
{
    updateData();
    // The system-folders row stays in the file but never shows.
    m_pUnsafeUninstallMode->show();
    m_pUnsafeUninstallModeDescriptionLabel->show();
    m_pSearchFilesInSystemFoldersButton->hide();
    m_pSearchFilesInSystemFoldersDescriptionTextField->hide();
}

// Reads all settings and texts again, so it also serves to refresh a tab that is already open.
// setOn() does not emit clicked and the slider setters block signals, so nothing is written back
// and no notification is posted from here.
void PreferencesGeneralView::updateData()
{
    using Texts = PreferencesWCLocalizable;
    m_pMonitorTrashFolder->setOn(NSUserDefaultsSettings::monitorTrashFolder());
    m_pUnsafeUninstallMode->setOn(NSUserDefaultsSettings::unsafeUninstallMode());
    m_pSendAnonymousData->setOn(NSUserDefaultsSettings::sendAnonymousData());
    setDefaultSizeSliderValue();
    setDefaultDateIntervalSliderValue();

    // The labels were made without a colour, so it is applied here, and again at each refresh.
    for (QWidget* text : std::initializer_list<QWidget*> { m_pMonitorTrashFolderDescriptionLabel,
             m_pUnsafeUninstallModeDescriptionLabel, m_pSearchFilesInSystemFoldersDescriptionTextField,
             m_pSizeSliderView->allLabel(), m_pDateSliderView->allLabel(), m_pSliderSectionTitle })
        PreferencesParts::setCommonTextColor(*text);
    // Position 0 is the "all" label, which is reached through allLabel() instead. The labels for 1
    // to 8 are found by tag, kFirstTag + position, so the tags in the slider view and this loop
    // must keep the same numbering. A tag that yields no QLabel is skipped.
    for (int position = 1; position < kSliderPositions; ++position) {
        const int tag = PreferencesSliderView::kFirstTag + position;
        if (auto* size
            = qobject_cast<QLabel*>(PreferencesSliderView::viewWithTag(*m_pSizeSliderView->labelsParentView(), tag))) {
            PreferencesParts::setCommonTextColor(*size);
            size->setText(sizeLabel(position));
        }
        if (auto* age
            = qobject_cast<QLabel*>(PreferencesSliderView::viewWithTag(*m_pDateSliderView->labelsParentView(), tag))) {
            PreferencesParts::setCommonTextColor(*age);
            // A null text means that the formatter gave no result; the label then keeps the text
            // it has rather than going blank.
            const QString text = ageLabel(position);
            if (!text.isNull())
                age->setText(text);
        }
    }

    m_pMonitorTrashFolderDescriptionLabel->setText(
        Texts::checkRemovedForCompleteCleanUpDescriptionWithAppName(PromoManager::getAppName()));
    m_pMonitorTrashFolder->setTitle(Texts::checkRemovedForCompleteCleanUpTitle());
    m_pSearchFilesInSystemFoldersButton->setTitle(Texts::searchInSystemFoldersTitle());
    m_pSearchFilesInSystemFoldersDescriptionTextField->setText(Texts::searchInSystemFoldersDescription());
    m_pUnsafeUninstallMode->setTitle(Texts::displaySystemApplicationsTitle());
    m_pUnsafeUninstallModeDescriptionLabel->setText(Texts::displaySystemApplicationsDescription());
    m_pSendAnonymousData->setTitle(Texts::sendAnonymousUsageDataTitle());
    configureSendAnonymousDataDescriptionTextField();
    m_pSliderSectionTitle->setText(Texts::largeAndOldFilesTitle());
    m_pSizeSliderView->allLabel()->setText(Texts::filterFilesOfAllSize());
    m_pDateSliderView->allLabel()->setText(Texts::filterFilesOfAllAge());
}

// Looks for an exact match, not the nearest step. With kSizes, 10'000'000 gives position 4, while
// 10'485'760 is not in the table and gives 0. The search starts at 1 because entry 0 and an
// unknown value share the same answer.
int PreferencesGeneralView::positionOfValue(const std::array<uint64_t, kSliderPositions>& column, uint64_t value)
{
    for (int position = 1; position < kSliderPositions; ++position) {
        if (column[size_t(position)] == value)
            return position;
    }
    return 0;
}

// The position is not checked and must lie within 0 to 8. The label's amount and the stored
// threshold differ slightly: position 5 formats 52'428'800 bytes in binary style, but the slider
// stores 50'000'000. A change to one table needs the matching change in the other.
QString PreferencesGeneralView::sizeLabel(int position)
{
    return Platform::ByteCountFormatter::stringFromByteCount(
        kSizeLabelAmounts[size_t(position)], Platform::ByteCountFormatter::CountStyle::Binary);
}

// The position must lie within 0 to 8, as it indexes the table unchecked. One unit at most is
// asked for, and each entry fills just one component: position 3 is two weeks, position 5 three
// months. The result may be null, which updateData() checks for.
QString PreferencesGeneralView::ageLabel(int position)
{
    Platform::DateComponentsFormatter formatter;
    formatter.unitsStyle = Platform::DateComponentsFormatter::UnitsStyle::Brief;
    formatter.maximumUnitCount = 1;
    return formatter.stringFromDateComponents(kAgeLabelComponents[position]);
}

void PreferencesGeneralView::setDefaultSizeSliderValue()
{
    // Shown, not chosen: no action follows.
    const QSignalBlocker blocker(sizeSlider());
    // A stored size that is not in kSizes shows as position 0, but the setting itself stays as it
    // was until the user moves the slider.
    sizeSlider()->setValue(positionOfValue(kSizes, NSUserDefaultsSettings::largeAndOldMinSize()));
}

// Without the blocker, setValue() would run onDateIntervalSliderValueChanged() whenever the
// position changed. That would announce a filter change nobody made, and would overwrite a stored
// interval that is missing from kDateIntervals with 0.
void PreferencesGeneralView::setDefaultDateIntervalSliderValue()
{
    const QSignalBlocker blocker(dateIntervalSlider());
    dateIntervalSlider()->setValue(
        positionOfValue(kDateIntervals, NSUserDefaultsSettings::largeAndOldMinDateInterval()));
}

// The bridge is built on the first call and kept, so its fonts, colours and link address are fixed
// from then on. The text itself is fetched and converted at each call.
void PreferencesGeneralView::configureSendAnonymousDataDescriptionTextField()
{
    if (!m_markupBridge) {
        m_markupBridge = std::make_shared<MarkupTextBridge>();
        const QString whole = MarkupTextBridge::DefaultTag();
        Platform::ParagraphStyle paragraph = MarkupTextStyles::defaultParagraph();
        paragraph.lineSpacing = 4.0;
        paragraph.alignment = Platform::TextAlignment::Left;
        m_markupBridge->setParagraphStyle(paragraph, whole);
        m_markupBridge->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 12.0), whole);
        m_markupBridge->setForegroundColor(NSColorExtra::commonTextColor(), whole);
        m_markupBridge->setBackgroundColor(Platform::Color::white(), whole);
        // Text tagged "link" gets its own colour and the address on top of the attributes set for
        // the whole text. The name must match the tag used in the description string.
        const QString link = QStringLiteral("link");
        m_markupBridge->setForegroundColor(
            NSColorExtra::properColorWithRed(46 / 255.f, 108 / 255.f, 182 / 255.f, 1.0), link);
        m_markupBridge->setLink(PromoSettings::getSendAnonymousDataTermsURL(), link);
    }
    // No delegate: a click on the link opens the terms page as any link does.
    m_sendAnonymousDataTextView->setText(
        m_markupBridge->convertString(PreferencesWCLocalizable::sendAnonymousUsageDataDescription()));
    // The size depends on the text just set, so this has to come after setText(). The height is
    // rounded up, as cutting it down could clip the last line: 47.2 becomes 48.
    m_sendAnonymousDataTextView->setFixedSize(
        kDescriptionWidth, int(std::ceil(m_sendAnonymousDataTextView->sizeForWidth(kDescriptionWidth).height())));
}

void PreferencesGeneralView::onMonitorTrashFolderButtonPressed()
{
    // The main window's offer of Trash watching is not shown again.
    NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(false);
    // Only stores the choice. Turning the box off again does not bring the main window's offer
    // back, since the line above clears it for either state.
    NSUserDefaultsSettings::setMonitorTrashFolder(m_pMonitorTrashFolder->isOn());
}

// The order matters: the setting is stored and synchronized before the rescan is announced, so a
// scan started by the notification finds the new value.
void PreferencesGeneralView::onUnsafeUninstallModeButtonPressed()
{
    NSUserDefaultsSettings::setUnsafeUninstallMode(m_pUnsafeUninstallMode->isOn());
    Platform::UserDefaults::standardUserDefaults().synchronize();
    // System applications appear or disappear with the next scan.
    AppNotification::CreateStartRescanNotification();
}

// Just the setting is written; no notification follows.
void PreferencesGeneralView::onSendAnonymousDataButtonPressed()
{
    NSUserDefaultsSettings::setSendAnonymousData(m_pSendAnonymousData->isOn());
}

// Position 6 stores 100'000'000 bytes. Position 0 stores 0, which means no threshold, and so would
// a position outside the table, which keeps the index in range. The value is stored before the
// notification, so that a listener reading the setting gets the new one.
void PreferencesGeneralView::onSizeSliderValueChanged()
{
    const int position = sizeSlider()->value();
    NSUserDefaultsSettings::setLargeAndOldMinSize(
        position >= 1 && position < kSliderPositions ? kSizes[size_t(position)] : 0);
    AppNotification::CreateLargeAndOldFilterChangedNotification();
}

// Works as the size handler does, with seconds: position 5 stores 8'035'200, which is 93 days or
// three months of 31 days.
void PreferencesGeneralView::onDateIntervalSliderValueChanged()
{
    const int position = dateIntervalSlider()->value();
    NSUserDefaultsSettings::setLargeAndOldMinDateInterval(
        position >= 1 && position < kSliderPositions ? kDateIntervals[size_t(position)] : 0);
    AppNotification::CreateLargeAndOldFilterChangedNotification();
}
