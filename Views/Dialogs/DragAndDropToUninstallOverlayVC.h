#pragma once

#include "Views/Dialogs/BriskoBaseOverlayVC.h"
#include "Views/Dialogs/DragAndDropToUninstallOverlayView.h"

#include <QPointer>

class DashedBorderedView;
class QLabel;

// The guided tour's page that explains dropping applications on the
// window (or on the program's icon in the Dock) to review and uninstall
// them.
class DragAndDropToUninstallOverlayVC : public BriskoBaseOverlayVC {
    Q_OBJECT
public:
    static inline const QString kBorderColorHex = QStringLiteral("f4f5fA");

    DragAndDropToUninstallOverlayVC();

    DragAndDropToUninstallOverlayView* overlayView() const { return m_overlayView; }
    DashedBorderedView* dashedBorderedView() const;
    QLabel* descriptionLabel() const;

protected:
    OverlayView* viewFactoryMethod() override;

private:
    void awakeFromNib();

    QPointer<DragAndDropToUninstallOverlayView> m_overlayView;
};
