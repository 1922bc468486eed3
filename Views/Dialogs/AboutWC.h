#pragma once

#include <QObject>
#include <QPointer>

class DarkBlueUnderlineTitleButton;
class QLabel;
class QToolButton;
class QWidget;

// The About window: the product's name, its version with the build number,
// the rights notice, and links to the product tour, the maker's other
// products, the credits and the maker's web site. The main menu keeps the
// controller of the window it opened last.
class AboutWC : public QObject {
    Q_OBJECT
public:
    static constexpr int kWindowWidth = 360;
    static constexpr int kWindowHeight = 300;
    // Where the pages lie on the maker's web site.
    static inline const QString kProductTourPath = QStringLiteral("/mac-brisko/product-tour/");
    static inline const QString kMoreAppsPath = QStringLiteral("/products/");
    static inline const QString kCreditsPath = QStringLiteral("/products/credits");
    static inline const QString kHomePath = QStringLiteral("/");

    AboutWC();
    ~AboutWC() override;

    QWidget* window() const { return m_window; }
    void showWindow();
    void close();

    void productTourButtonPressed();
    void moreAppsButtonPressed();
    void openCredits();
    void oruvexLinkButtonPressed();

    QLabel* logoLabel() const { return m_logoLabel; }
    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* copyrightLabel() const { return m_copyrightLabel; }
    QLabel* hiddenNoteLabel() const { return m_hiddenNoteLabel; }
    QToolButton* linkButton() const { return m_linkButton; }
    DarkBlueUnderlineTitleButton* creditsButton() const { return m_creditsButton; }
    DarkBlueUnderlineTitleButton* productTourButton() const { return m_productTourButton; }
    DarkBlueUnderlineTitleButton* moreAppsButton() const { return m_moreAppsButton; }

private:
    void layOut();
    void awakeFromNib();

    QPointer<QWidget> m_window;
    QLabel* m_iconView;
    QLabel* m_logoLabel;
    QLabel* m_versionLabel;
    QLabel* m_copyrightLabel;
    QLabel* m_hiddenNoteLabel;
    QToolButton* m_linkButton;
    DarkBlueUnderlineTitleButton* m_creditsButton;
    DarkBlueUnderlineTitleButton* m_productTourButton;
    DarkBlueUnderlineTitleButton* m_moreAppsButton;
};
