#pragma once

#include <QWidget>

#include <memory>

class AppsListEntry;
class QLabel;

// The bar in the related-files view that tells when the selected
// application was installed and last opened, and its total size once it is
// known.
class AppInfoBarVC : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 36;

    explicit AppInfoBarVC(QWidget* parent = nullptr);
    static AppInfoBarVC* create(QWidget* parent = nullptr);

    // Nothing for no item.
    void showAppItem(const std::shared_ptr<AppsListEntry>& item);

    QLabel* installedLabel() const { return m_installedLabel; }
    QLabel* lastOpenedLabel() const { return m_lastOpenedLabel; }
    QLabel* sizeLabel() const { return m_sizeLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_installedLabel;
    QLabel* m_lastOpenedLabel;
    QLabel* m_sizeLabel;
};
