#pragma once

#include <QWidget>

#include <memory>

class AttributedTextField;
class PurposeViewData;
class QLabel;
class SpinningProgressIndicator;

// The header of the review screen: one line saying what the review is
// about (marked up, cut in the middle when too long), the total size of
// the selection, and a spinner while that size is still being calculated.
class SelectedFilesDialogPurposeViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr double TitleFontSize = 16;

    explicit SelectedFilesDialogPurposeViewController(QWidget* parent = nullptr);

    // Stores the data and shows it (once the view is loaded).
    void setDisplayInfo(std::shared_ptr<PurposeViewData> displayInfo);
    const std::shared_ptr<PurposeViewData>& displayInfo() const { return m_displayInfo; }

    // What loading the interface file does: makes the outlets, hides the
    // spinner, shows the data held.
    void awakeFromNib();
    bool isViewLoaded() const { return m_purposeTitle != nullptr; }
    AttributedTextField* purposeTitle() const { return m_purposeTitle; }
    QLabel* selectedSizeLabel() const { return m_selectedSizeLabel; }
    SpinningProgressIndicator* selectedSizeProgressCalculation() const { return m_selectedSizeProgressCalculation; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateView();
    void layoutSubviews();

    AttributedTextField* m_purposeTitle = nullptr;
    QLabel* m_selectedSizeLabel = nullptr;
    SpinningProgressIndicator* m_selectedSizeProgressCalculation = nullptr;
    std::shared_ptr<PurposeViewData> m_displayInfo;
};
