#pragma once

#include "Views/CategorySwitch/CategorySwitchElementDisplaySettings.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class CategorySwitchElementContainer;
class QGraphicsOpacityEffect;
class QLabel;

// One category of the switch: its icon, its name (shown while the element
// is wide, that is selected) and the badge with the count of new items.
class CategorySwitchElement : public QWidget {
    Q_OBJECT
public:
    // How many new items the category has, and how they are taken as seen.
    using CountSource = std::function<int64_t()>;
    using SeenMarker = std::function<void()>;

    static std::unique_ptr<CategorySwitchElement> elementWithType(unsigned type);
    explicit CategorySwitchElement(unsigned type);
    ~CategorySwitchElement() override;

    unsigned type() const { return m_type; }
    const CategorySwitchElementDisplaySettings& displaySettings() const { return m_displaySettings; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    CategorySwitchElementContainer* container() const { return m_container; }
    void setContainer(CategorySwitchElementContainer* container);
    void setNewestItems(CountSource count, SeenMarker markSeen);

    QLabel* icon() const { return m_icon; }
    QLabel* label() const { return m_label; }
    QLabel* badgeBackground() const { return m_badgeBackground; }
    QLabel* badgeText() const { return m_badgeText; }
    double badgeBackgroundWidth() const { return m_badgeBackgroundWidth; }
    double onlyIconWidth() const { return m_onlyIconWidth; }
    // The image the icon shows now.
    const QString& shownIconName() const { return m_shownIconName; }

    void applyDisplaySettings();
    void showOnlyIcon();
    void showIconAndText();
    bool isShowingText() const { return m_showsText; }
    int64_t newestItemsCount() const;
    void updateBadge();
    void prepareSelectionChange();
    // One step of the animation, from 0 to 1.
    void animateSelectionChange(double progress);
    void finishSelectionChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();
    void showIcon(QLabel& view, const std::optional<QString>& name);

    unsigned m_type;
    CategorySwitchElementDisplaySettings m_displaySettings;
    bool m_selected = false;
    bool m_showsText = false;
    CategorySwitchElementContainer* m_container = nullptr;
    CountSource m_newestCount;
    SeenMarker m_markSeen;
    QWidget* m_contentContainer;
    QLabel* m_icon;
    QLabel* m_iconImageViewForAnimation;
    QGraphicsOpacityEffect* m_animationOpacity;
    QGraphicsOpacityEffect* m_labelOpacity;
    QLabel* m_label;
    QLabel* m_badgeBackground;
    QLabel* m_badgeText;
    QString m_shownIconName;
    double m_badgeBackgroundWidth = 15;
    double m_iconLeading = 23;
    double m_onlyIconWidth = 70;
};
