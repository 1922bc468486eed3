#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class AppInfoBarVC;
class AppsListEntry;
class ApplicationsVC;
class QLabel;
class QTreeWidget;

// The right-hand pane for the application selected in the list, in its
// first form: the application's icon, name and place, the information bar,
// and its related files by kind, each kind with its files.
class AppDependenciesVC : public QWidget {
    Q_OBJECT

public:
    explicit AppDependenciesVC(QWidget* parent = nullptr);
    ~AppDependenciesVC() override;

    void setController(ApplicationsVC* controller);
    void setSelectedAppItem(const std::shared_ptr<AppsListEntry>& item, int filterState, bool isLeftover);
    std::shared_ptr<AppsListEntry> selectedAppItem() const { return m_selectedAppItem; }
    // Shows the selected item's data again.
    void reloadData();

    AppInfoBarVC* infoBar() const { return m_infoBar; }
    QTreeWidget* outlineView() const { return m_outline; }
    QLabel* nameLabel() const { return m_nameLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<ApplicationsVC> m_controller;
    std::shared_ptr<AppsListEntry> m_selectedAppItem;
    QLabel* m_iconLabel;
    QLabel* m_nameLabel;
    QLabel* m_pathLabel;
    AppInfoBarVC* m_infoBar;
    QTreeWidget* m_outline;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
