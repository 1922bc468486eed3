/*
 * Turns the entry it is given into three short texts and paints the strip they stand on. A value
 * that is not known leaves its label empty, so the three places never move. The entry itself is
 * not kept: the texts stay as they are until showAppItem is called again, for example once the
 * size has been calculated. Painting and layout depend on the widget's size alone.
 */
#include "Views/Main/AppInfoBarVC.h"

#include "Core/NSDateExtra.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/AppDependenciesLocalizable.h"

#include <QLabel>
#include <QPainter>

namespace {

QLabel* infoLabel(QWidget* parent, Qt::Alignment alignment)
{
    QLabel* label = MainWindowStyle::labelWithFont(
        parent, QStringLiteral("HelveticaNeue"), 12, MainWindowStyle::commonTextColor());
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QString keyed(const QString& key, const QString& value)
{
    return QStringLiteral("%1: %2").arg(key, value);
}

} // namespace

AppInfoBarVC::AppInfoBarVC(QWidget* parent)
    : QWidget(parent)
    , m_installedLabel(infoLabel(this, Qt::AlignLeft))
    , m_lastOpenedLabel(infoLabel(this, Qt::AlignHCenter))
    , m_sizeLabel(infoLabel(this, Qt::AlignRight))
{
}

AppInfoBarVC* AppInfoBarVC::create(QWidget* parent)
{
    return new AppInfoBarVC(parent);
}

void AppInfoBarVC::showAppItem(const std::shared_ptr<AppsListEntry>& item)
{
    // Returning here leaves the texts of the previous entry in place; a null item does not clear
    // the bar.
    if (!item)
        return;
    // The creation date and the display size come from BaseAppItem. For another kind of entry the
    // cast gives null and these two labels end up empty, while the last access date still shows.
    const auto base = std::dynamic_pointer_cast<BaseAppItem>(item);
    const QDateTime installed = base ? base->getCreationDate() : QDateTime();
    const QDateTime opened = item->getLastAccessDate();
    m_installedLabel->setText(installed.isValid()
            ? keyed(AppDependenciesLocalizable::installed(), NSDateExtra::localizedShortStringDate(installed))
            : QString());
    m_lastOpenedLabel->setText(opened.isValid()
            ? keyed(AppDependenciesLocalizable::lastOpened(), NSDateExtra::localizedShortStringDate(opened))
            : QString());
    const auto container = item->dependenciesContainer();
    m_sizeLabel->setText(container && container->isSizeCalculated() && base
            ? keyed(AppDependenciesLocalizable::size(), base->getDisplaySize())
            : QString());
}

void AppInfoBarVC::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), MainWindowStyle::appInfoBarBackgroundColor());
    painter.fillRect(QRect(0, 0, width(), 1), MainWindowStyle::appInfoBarTopSeparatorColor());
    painter.fillRect(QRect(0, height() - 1, width(), 1), MainWindowStyle::appInfoBarBottomSeparatorColor());
}

void AppInfoBarVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // 32 is the margin of 16 on both sides. The division drops the remainder: at a width of 400
    // each label gets 122, and the last one ends at 382 rather than 384.
    const int third = (width() - 32) / 3;
    m_installedLabel->setGeometry(16, 1, third, height() - 2);
    m_lastOpenedLabel->setGeometry(16 + third, 1, third, height() - 2);
    m_sizeLabel->setGeometry(16 + 2 * third, 1, third, height() - 2);
}
