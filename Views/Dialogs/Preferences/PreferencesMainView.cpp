/*
 * Builds the content of the preferences window and switches between four tab views, which are
 * created up front and afterwards shown or hidden. A click on a tab button runs that tab's show
 * method, which moves the highlight under the button and then has showViewForTab refresh the view
 * and hide the others. A tab number ties a button to its view, so the two lookups and the loop
 * over the tabs must agree on the numbers. loadDefaultInformation must follow construction: before
 * it no tab is current and no title is set. The band is placed by hand, again whenever selection,
 * titles or size change.
 */
#include "Views/Dialogs/Preferences/PreferencesMainView.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Dialogs/Preferences/PreferencesGeneralView.h"
#include "Views/Dialogs/Preferences/PreferencesLocationsView.h"
#include "Views/Dialogs/Preferences/PreferencesRemoveView.h"
#include "Views/Dialogs/Preferences/PreferencesSkipListView.h"
#include "Views/Dialogs/Preferences/PreferencesToolBarButton.h"
#include "Views/Main/HoverImageTracker.h"
#include "Views/Texts/PreferencesWCLocalizable.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

// The tab views begin at kTabViewTop, 93, so they overlap the band's last 3 points; whatever is
// placed in the band has to end above that.
constexpr double kTitleBarHeight = 96.0;
constexpr int kCloseButtonSide = 14;
constexpr int kCloseButtonLeft = 13;
constexpr int kTitleTop = 6;
constexpr int kTitleHeight = 20;
constexpr int kButtonsTop = 32;
constexpr int kButtonsSpacing = 6;
// The highlight reaches this far above and below its button.
constexpr int kHighlightAbove = 6;
// Both reaches count in the button height that layOutBand derives, so a larger value here also
// makes the buttons lower.
constexpr int kHighlightBelow = 4;

// The picture behind the button of the current tab, stretched to its frame.
class SelectedButtonBackground : public QWidget {
public:
    // The picture is looked up once, by name, and kept for later paints.
    explicit SelectedButtonBackground(QWidget* parent)
        : QWidget(parent)
        , m_image(Platform::Image::named(QStringLiteral("prefs_tab_selected")))
    {
        // The highlight reaches beyond its button, and without this attribute it would take the
        // presses there; with it they go to what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_image.draw(painter, rect());
    }

private:
    Platform::Image m_image;
};

} // namespace

// Members are initialised in the order the header declares them: m_closeButton has to stay
// declared before m_closeButtonTracking, which takes it as an argument. Qt stacks later children
// higher, so the highlight starts out above the four buttons until moveSelectedButtonBgUnderButton
// puts it below one.
PreferencesMainView::PreferencesMainView(QWidget* parent)
    : NSViewWindowDraggable(parent)
    , m_pGeneralButton(new PreferencesToolBarButton(QStringLiteral("prefs_general"), this))
    , m_pLocationsButton(new PreferencesToolBarButton(QStringLiteral("prefs_locations"), this))
    , m_pSkipListButton(new PreferencesToolBarButton(QStringLiteral("prefs_skiplist"), this))
    , m_pRemoveButton(new PreferencesToolBarButton(QStringLiteral("prefs_remove"), this))
    , m_pSelectedButtonBg(new SelectedButtonBackground(this))
    , m_pGeneralView(new PreferencesGeneralView(this))
    , m_pExcludeListView(new PreferencesSkipListView(this))
    , m_pRemoveView(new PreferencesRemoveView(this))
    , m_pLocationsView(new PreferencesLocationsView(this))
    , m_windowTitle(new QLabel(this))
    , m_closeButton(new QToolButton(this))
    , m_closeButtonTracking(new HoverImageTracker(m_closeButton))
{
    setObjectName(QStringLiteral("PreferencesMainView"));
    m_windowTitle->setTextFormat(Qt::PlainText);
    m_windowTitle->setAlignment(Qt::AlignCenter);
    m_windowTitle->setFont(NSFontOpenSans::openSansSemiboldWithSize(13));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setIconSize(QSize(12, 12));
    m_closeButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    m_closeButtonTracking->setTrackingEnabled(true);
    m_closeButtonTracking->setMainImage(QStringLiteral("btn_red"));
    m_closeButtonTracking->setImage(QStringLiteral("btn_red"));
    m_closeButtonTracking->setHoveredImage(QStringLiteral("btn_red_select"));
    // Each button passes itself to the show method, which needs it to place the highlight. With
    // this view as the context, the connections end when the view is destroyed.
    connect(m_closeButton, &QToolButton::clicked, this, [this] { onPressCloseButton(); });
    connect(m_pGeneralButton, &QAbstractButton::clicked, this, [this] { showGeneralView(m_pGeneralButton); });
    connect(m_pLocationsButton, &QAbstractButton::clicked, this, [this] { showLocationsView(m_pLocationsButton); });
    connect(m_pSkipListButton, &QAbstractButton::clicked, this, [this] { showExcludeListView(m_pSkipListButton); });
    connect(m_pRemoveButton, &QAbstractButton::clicked, this, [this] { showRemoveView(m_pRemoveButton); });
    // A tab without a view would lose its button here, and layOutBand then closes the gap, since
    // it skips hidden buttons.
    iterateAllTabs([this](unsigned tab) { buttonForTab(tab)->setVisible(viewForTab(tab) != nullptr); });
    awakeFromNib();
}

PreferencesMainView::~PreferencesMainView() = default;

// Sets the band height, which is 0 until now. Layout and painting both read it: with 0, the button
// height in layOutBand would come out as 0 - 32 - 4 - 4 = -40.
void PreferencesMainView::awakeFromNib()
{
    m_titleBarHeight = kTitleBarHeight;
    using Id = UIAccessibilityID;
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_pGeneralButton, Id::buttonPrefsGeneralTab());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_pSkipListButton, Id::buttonPrefsSkipListTab());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_pRemoveButton, Id::buttonPrefsRemoveTab());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_pLocationsButton, Id::buttonPrefsLocationsTab());
}

// The cases must pair up with those of viewForTab. An unknown number such as 7 falls to General in
// both, so the button and the view still match.
PreferencesToolBarButton* PreferencesMainView::buttonForTab(unsigned tab) const
{
    switch (tab) {
    case kLocationsTab:
        return m_pLocationsButton;
    case kSkipListTab:
        return m_pSkipListButton;
    case kRemoveTab:
        return m_pRemoveButton;
    default:
        return m_pGeneralButton;
    }
}

QWidget* PreferencesMainView::viewForTab(unsigned tab) const
{
    switch (tab) {
    case kLocationsTab:
        return m_pLocationsView;
    case kSkipListTab:
        return m_pExcludeListView;
    case kRemoveTab:
        return m_pRemoveView;
    default:
        return m_pGeneralView;
    }
}

// QWidget and PreferencesViewProtocol are unrelated bases that meet in the tab view classes, so it
// takes a dynamic_cast to cross from one to the other. The result is null when the view is null or
// does not implement the protocol.
PreferencesViewProtocol* PreferencesMainView::tabForNumber(unsigned tab) const
{
    return dynamic_cast<PreferencesViewProtocol*>(viewForTab(tab));
}

// This order is also the order of the buttons from left to right, because layOutBand collects them
// through this loop.
void PreferencesMainView::iterateAllTabs(const std::function<void(unsigned tab)>& block) const
{
    for (unsigned tab : { kGeneralTab, kLocationsTab, kSkipListTab, kRemoveTab })
        block(tab);
}

// Belongs at the start and runs once: addAllViews hides the tab views, and showViewForTab shows
// one again only when the current view changes.
void PreferencesMainView::loadDefaultInformation()
{
    // This already calls updateData on each tab, before that tab's own loadDefaultInformation, so
    // a tab's updateData has to work on a view that is not loaded yet.
    addAllViews();
    for (unsigned tab : { kGeneralTab, kSkipListTab, kRemoveTab, kLocationsTab }) {
        if (PreferencesViewProtocol* view = tabForNumber(tab))
            view->loadDefaultInformation();
    }
    // No view is current at this point, so showViewForTab does not return early and the General
    // view, hidden a moment ago, appears.
    showGeneralView(m_pGeneralButton);
    m_windowTitle->setText(PreferencesWCLocalizable::windowTitle());
    QPalette palette = m_windowTitle->palette();
    palette.setColor(QPalette::WindowText, NSColorExtra::commonTextColor().toQColor());
    m_windowTitle->setPalette(palette);
    m_pGeneralButton->setTitle(PreferencesWCLocalizable::generalTabTitle());
    m_pLocationsButton->setTitle(PreferencesWCLocalizable::locationsTabTitle());
    m_pSkipListButton->setTitle(PreferencesWCLocalizable::skipListTabTitle());
    m_pRemoveButton->setTitle(PreferencesWCLocalizable::removeTabTitle());
    for (PreferencesToolBarButton* button :
        { m_pGeneralButton, m_pLocationsButton, m_pSkipListButton, m_pRemoveButton })
        button->awakeFromNib();
    // showGeneralView laid the band out before the buttons had their titles. The row is centred
    // from the buttons' size hints, so it is placed once more now that the titles are set.
    layOutBand();
}

void PreferencesMainView::addAllViews()
{
    iterateAllTabs([this](unsigned tab) {
        QWidget* view = viewForTab(tab);
        if (!view)
            return;
        addView(view);
        // The cast result is used without a check, here and in showViewForTab: a new tab view has
        // to implement PreferencesViewProtocol.
        tabForNumber(tab)->updateData();
        view->hide();
    });
}

void PreferencesMainView::addView(QWidget* view)
{
    // The views are created as children of this one, so the parent alone cannot tell whether a
    // view was added. The property marks that, and a second call leaves the view as it is.
    if (view->parentWidget() == this && view->property("briskoPrefsTabAdded").toBool())
        return;
    view->setParent(this);
    view->setProperty("briskoPrefsTabAdded", true);
    // Every tab view takes the same frame below the band.
    view->setGeometry(0, kTabViewTop, width(), std::max(0, height() - kTabViewTop));
}

// Highlight and view change separately, here and in the three methods below: a null button leaves
// the highlight where it is, yet the tab still switches.
void PreferencesMainView::showGeneralView(PreferencesToolBarButton* button)
{
    moveSelectedButtonBgUnderButton(button);
    showViewForTab(kGeneralTab);
}

void PreferencesMainView::showLocationsView(PreferencesToolBarButton* button)
{
    moveSelectedButtonBgUnderButton(button);
    showViewForTab(kLocationsTab);
}

void PreferencesMainView::showExcludeListView(PreferencesToolBarButton* button)
{
    moveSelectedButtonBgUnderButton(button);
    showViewForTab(kSkipListTab);
}

void PreferencesMainView::showRemoveView(PreferencesToolBarButton* button)
{
    moveSelectedButtonBgUnderButton(button);
    showViewForTab(kRemoveTab);
}

// Makes the view of the given tab the one visible view. A click on the current tab ends at the
// first check and does not refresh its data.
void PreferencesMainView::showViewForTab(unsigned tab)
{
    QWidget* view = viewForTab(tab);
    if (!view || view == m_pCurrentView)
        return;
    m_pCurrentView = view;
    // The data is refreshed while the view is still hidden, so it appears with current values.
    tabForNumber(tab)->updateData();
    iterateAllTabs([this, view](unsigned each) {
        if (QWidget* shown = viewForTab(each))
            shown->setVisible(shown == view);
    });
}

void PreferencesMainView::moveSelectedButtonBgUnderButton(PreferencesToolBarButton* button)
{
    if (!button)
        return;
    // The highlight stays behind the button.
    m_pSelectedButtonBg->stackUnder(button);
    // Must be set before layOutBand, which takes the highlight's frame from this button.
    m_selectedButton = button;
    layOutBand();
}

// A sheet still attached to the window is ended with the abort response first, so that the window
// is not closed while a question on it stays open.
void PreferencesMainView::onPressCloseButton()
{
    QWidget* window = this->window();
    const auto runner = Platform::ModalRunner::shared();
    if (QObject* sheet = runner->attachedSheet(window))
        runner->endSheet(sheet, Platform::Alert::ModalResponseAbort);
    window->close();
}

// Places the close button, the title, the row of tab buttons and the highlight. The row is
// centred: four buttons of 80 points and three gaps of 6 make 338, so in a width of 600 it starts
// at 131 and ends at 469, with 131 left on the right.
void PreferencesMainView::layOutBand()
{
    const int band = int(m_titleBarHeight);
    // The same distance serves as the left and the top offset.
    m_closeButton->setGeometry(kCloseButtonLeft, kCloseButtonLeft, kCloseButtonSide, kCloseButtonSide);
    m_windowTitle->setGeometry(0, kTitleTop, width(), kTitleHeight);
    QList<PreferencesToolBarButton*> shown;
    int total = 0;
    iterateAllTabs([&](unsigned tab) {
        PreferencesToolBarButton* button = buttonForTab(tab);
        // isHidden tells whether the button itself was hidden, not whether it is on screen, so the
        // layout also works before the window is shown.
        if (button->isHidden())
            return;
        shown << button;
        total += button->sizeHint().width();
    });
    // There is one gap fewer than there are buttons; the lower bound keeps an empty row from
    // counting -1 gaps.
    total += kButtonsSpacing * std::max(0, int(shown.size()) - 1);
    int x = (width() - total) / 2;
    // With a band of 96 this is 96 - 32 - 4 - 4 = 56. The buttons then span 32 to 88 and the
    // highlight 26 to 92, one point above the tab views.
    const int buttonHeight = band - kButtonsTop - kHighlightBelow - 4;
    for (PreferencesToolBarButton* button : shown) {
        button->setGeometry(x, kButtonsTop, button->sizeHint().width(), buttonHeight);
        x += button->width() + kButtonsSpacing;
    }
    // The button's frame is read only after the loop has placed it; read earlier, the highlight
    // would stand at the old position.
    if (m_selectedButton) {
        const QRect under = m_selectedButton->geometry();
        m_pSelectedButtonBg->setGeometry(
            under.x(), under.y() - kHighlightAbove, under.width(), under.height() + kHighlightAbove + kHighlightBelow);
    }
    m_pSelectedButtonBg->setVisible(m_selectedButton != nullptr);
}

// The hidden tab views are resized too, so that a later switch shows a view that already fits. The
// frame must stay the same as the one addView gives.
void PreferencesMainView::resizeEvent(QResizeEvent* event)
{
    NSViewWindowDraggable::resizeEvent(event);
    iterateAllTabs([this](unsigned tab) {
        if (QWidget* view = viewForTab(tab))
            view->setGeometry(0, kTabViewTop, width(), std::max(0, height() - kTabViewTop));
    });
    layOutBand();
}

void PreferencesMainView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The white ground comes first and the band is painted over it; the other order would wipe the
    // band out.
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRectF(0, 0, width(), m_titleBarHeight),
        NSColorExtra::properColorWithRed(244 / 255.f, 245 / 255.f, 250 / 255.f, 1).toQColor());
}
