#include "Views/Details/AppDependenciesVC.h"

#include "Core/AppNotification.h"
#include "Core/NSStringFileSize.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Main/AppInfoBarVC.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/AppDependenciesLocalizable.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>

namespace {

constexpr int kHeaderHeight = 76;
constexpr int kIconSize = 48;

} // namespace

AppDependenciesVC::AppDependenciesVC(QWidget* parent)
    : QWidget(parent)
    , m_iconLabel(new QLabel(this))
    , m_nameLabel(MainWindowStyle::labelWithFont(
          this, QStringLiteral("OpenSans-Semibold"), 17, MainWindowStyle::commonTextColor()))
    , m_pathLabel(
          MainWindowStyle::labelWithFont(this, QStringLiteral("OpenSans"), 11, MainWindowStyle::secondaryTextColor()))
    , m_infoBar(AppInfoBarVC::create(this))
    , m_outline(new QTreeWidget(this))
{
    m_outline->setColumnCount(2);
    m_outline->setHeaderHidden(true);
    m_outline->setFrameShape(QFrame::NoFrame);
    m_outline->setRootIsDecorated(true);
    m_outline->setUniformRowHeights(true);
    m_outline->header()->setStretchLastSection(false);
    m_outline->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_outline->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_outline->setFont(MainWindowStyle::fontWithName(QStringLiteral("HelveticaNeue"), 12));
    m_outline->setStyleSheet(
        QStringLiteral("QTreeWidget { border: none; outline: none; }") + MainWindowStyle::scrollBarStyleSheet());
    Platform::NotificationCenter::defaultCenter().addObserver(m_observerToken,
        AppNotification::ContainerDataChangedNotificationName(), [this](const Platform::Notification&) {
            if (isVisible())
                reloadData();
        });
}

AppDependenciesVC::~AppDependenciesVC()
{
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

void AppDependenciesVC::setSelectedAppItem(const std::shared_ptr<AppsListEntry>& item, int, bool)
{
    m_selectedAppItem = item;
    reloadData();
}

void AppDependenciesVC::reloadData()
{
    m_outline->clear();
    const auto& item = m_selectedAppItem;
    if (!item) {
        m_nameLabel->clear();
        m_pathLabel->clear();
        m_iconLabel->clear();
        return;
    }
    const auto base = std::dynamic_pointer_cast<BaseAppItem>(item);
    const QImage icon = base ? base->getIcon() : QImage();
    m_iconLabel->setPixmap(icon.isNull()
            ? QPixmap()
            : QPixmap::fromImage(icon.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_nameLabel->setText(item->displayName());
    m_pathLabel->setText(base ? base->getInteractiveURL().toLocalFile() : QString());
    m_infoBar->showAppItem(item);
    const auto dependencies = item->getDependencies();
    if (!dependencies)
        return;
    for (const QString& name : dependencies->buildOrderedNamesOfGroups()) {
        const auto group = dependencies->getGroupWithName(name);
        if (!group || group->getCountOfItems() == 0)
            continue;
        auto* row = new QTreeWidgetItem(m_outline,
            { group->localizedName(),
                AppDependenciesLocalizable::groupItemsSummaryForFilesCount(
                    group->getCountOfFiles(), group->getCountOfFolders()) });
        QFont bold = row->font(0);
        bold.setWeight(QFont::DemiBold);
        row->setFont(0, bold);
        for (int64_t i = 0; i < group->getCountOfItems(); ++i) {
            if (const auto file = group->getItemWithIndex(i))
                new QTreeWidgetItem(row, { file->getPath() });
        }
    }
    m_outline->expandAll();
}

void AppDependenciesVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_iconLabel->setGeometry(20, (kHeaderHeight - kIconSize) / 2, kIconSize, kIconSize);
    const int textX = 20 + kIconSize + 14;
    m_nameLabel->setGeometry(textX, 16, width() - textX - 20, 26);
    m_pathLabel->setGeometry(textX, 42, width() - textX - 20, 18);
    m_infoBar->setGeometry(0, kHeaderHeight, width(), AppInfoBarVC::kHeight);
    const int outlineTop = kHeaderHeight + AppInfoBarVC::kHeight;
    m_outline->setGeometry(8, outlineTop + 4, width() - 16, qMax(0, height() - outlineTop - 4));
}

void AppDependenciesVC::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void AppDependenciesVC::setController(ApplicationsVC* controller)
{
    m_controller = controller;
}
