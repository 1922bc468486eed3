#pragma once

#include "Views/Controls/NSViewWindowNotDraggable.h"
#include "Views/Dialogs/Preferences/PreferencesViewProtocol.h"

#include <array>
#include <cstdint>
#include <memory>

class MarkupTextBridge;
class PreferencesCheckboxButton;
class PreferencesSliderView;
class QLabel;
class QSlider;
class TQTextViewContainer;

// The General tab of the preferences: watching of the Trash by the helper,
// the display of system applications, the sending of anonymous usage data,
// and the two thresholds of the large-and-old filter, each on a slider of
// nine positions (no threshold, then eight). Every change is stored at
// once; there is no Apply or Cancel.
class PreferencesGeneralView : public NSViewWindowNotDraggable, public PreferencesViewProtocol {
    Q_OBJECT
public:
    static constexpr int kSliderPositions = 9;
    // What each position stores: position 0 means no threshold. Sizes are
    // decimal, a month is 31 days and the last age is 744 days.
    static constexpr std::array<uint64_t, kSliderPositions> kSizes
        = { 0, 1'000'000, 2'000'000, 5'000'000, 10'000'000, 50'000'000, 100'000'000, 500'000'000, 1'000'000'000 };
    static constexpr std::array<uint64_t, kSliderPositions> kDateIntervals
        = { 0, 86'400, 604'800, 1'209'600, 2'678'400, 8'035'200, 16'070'400, 32'140'800, 64'281'600 };

    explicit PreferencesGeneralView(QWidget* parent = nullptr);
    ~PreferencesGeneralView() override;

    void loadDefaultInformation() override;
    void updateData() override;

    void onMonitorTrashFolderButtonPressed();
    void onUnsafeUninstallModeButtonPressed();
    void onSendAnonymousDataButtonPressed();
    // The system-folders row is never shown; its box does nothing.
    void onSearchFilesInSystemFoldersButtonPressed() { }
    void onSizeSliderValueChanged();
    void onDateIntervalSliderValueChanged();
    void setDefaultSizeSliderValue();
    void setDefaultDateIntervalSliderValue();
    void configureSendAnonymousDataDescriptionTextField();

    // The slider position of a stored value; 0 for one not in the column.
    static int positionOfValue(const std::array<uint64_t, kSliderPositions>& column, uint64_t value);
    // The texts under positions 1 to 8.
    static QString sizeLabel(int position);
    static QString ageLabel(int position);

    PreferencesCheckboxButton* monitorTrashFolderButton() const { return m_pMonitorTrashFolder; }
    PreferencesCheckboxButton* unsafeUninstallModeButton() const { return m_pUnsafeUninstallMode; }
    PreferencesCheckboxButton* searchFilesInSystemFoldersButton() const { return m_pSearchFilesInSystemFoldersButton; }
    PreferencesCheckboxButton* sendAnonymousDataButton() const { return m_pSendAnonymousData; }
    QSlider* sizeSlider() const;
    QSlider* dateIntervalSlider() const;
    PreferencesSliderView* sizeSliderView() const { return m_pSizeSliderView; }
    PreferencesSliderView* dateSliderView() const { return m_pDateSliderView; }
    QLabel* sliderSectionTitle() const { return m_pSliderSectionTitle; }
    TQTextViewContainer* sendAnonymousDataTextView() const { return m_sendAnonymousDataTextView; }
    const std::shared_ptr<MarkupTextBridge>& markupBridge() const { return m_markupBridge; }

private:
    void layOut();

    PreferencesCheckboxButton* m_pMonitorTrashFolder;
    QLabel* m_pMonitorTrashFolderDescriptionLabel;
    PreferencesCheckboxButton* m_pUnsafeUninstallMode;
    QLabel* m_pUnsafeUninstallModeDescriptionLabel;
    PreferencesCheckboxButton* m_pSearchFilesInSystemFoldersButton;
    QLabel* m_pSearchFilesInSystemFoldersDescriptionTextField;
    PreferencesSliderView* m_pSizeSliderView;
    PreferencesSliderView* m_pDateSliderView;
    QLabel* m_pSliderSectionTitle;
    PreferencesCheckboxButton* m_pSendAnonymousData;
    QWidget* m_pSeparatorImageView;
    TQTextViewContainer* m_sendAnonymousDataTextView;
    std::shared_ptr<MarkupTextBridge> m_markupBridge;
};
