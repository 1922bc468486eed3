/*
 * Keeps one ready-made markup bridge for each of several labels and lets callers read or replace
 * it. A Look describes the alignment, line breaking, fonts and colours; makeBridge turns it into a
 * bridge with a style for the whole text and, where given, one for "b". SharedBridge delays that
 * work until the first read and guards the pointer with a lock. The public getters and setters
 * merely forward to the holder of their label.
 */
#include "Views/Controls/Styling/MarkupTextStyles.h"

#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"

#include <functional>
#include <mutex>

namespace {

using Platform::LineBreakMode;
using Platform::TextAlignment;

// Colours and fonts are functions, not values, so they are looked up when the bridge is made and
// not when the look is described.
struct Look {
    TextAlignment alignment;
    LineBreakMode lineBreak;
    std::function<Platform::Color()> color; // empty: no colour of its own
    // Must be set: makeBridge calls it without a test, unlike the other three functions.
    std::function<QFont()> font;
    std::function<QFont()> boldFont; // empty: no "b" style
    // When empty, makeBridge sets no colour for "b", and bold text keeps the colour of the whole
    // text.
    std::function<Platform::Color()> boldColor;
};

// Builds a new bridge on each call; the sharing is done by SharedBridge.
std::shared_ptr<MarkupTextBridge> makeBridge(const Look& look)
{
    Platform::ParagraphStyle paragraph = MarkupTextStyles::defaultParagraph();
    paragraph.alignment = look.alignment;
    paragraph.lineBreakMode = look.lineBreak;
    auto bridge = std::make_shared<MarkupTextBridge>();
    // Read once per bridge. A default tag changed later does not affect bridges already made.
    const QString whole = MarkupTextBridge::DefaultTag();
    bridge->setParagraphStyle(paragraph, whole);
    if (look.color) {
        const Platform::Color color = look.color();
        // An invalid colour is treated like a missing one: the attribute stays unset instead of
        // storing an unusable value.
        if (color.isValid())
            bridge->setForegroundColor(color, whole);
    }
    bridge->setFont(look.font(), whole);
    if (look.boldFont)
        bridge->setFont(look.boldFont(), QStringLiteral("b"));
    if (look.boldColor) {
        const Platform::Color color = look.boldColor();
        if (color.isValid())
            bridge->setForegroundColor(color, QStringLiteral("b"));
    }
    return bridge;
}

// One shared bridge, made on first read.
class SharedBridge {
public:
    // Stores the recipe without running it, so creating the holder asks for no fonts or colours.
    explicit SharedBridge(std::function<Look()> look)
        : m_look(std::move(look))
    {
    }
    // Building under the lock means that two threads reading first get the same bridge. Callers
    // share that object, so a setter called on it shows for the others too; copyBridge gives a
    // separate one.
    std::shared_ptr<MarkupTextBridge> get()
    {
        std::lock_guard lock(m_lock);
        if (!m_bridge)
            m_bridge = makeBridge(m_look());
        return m_bridge;
    }
    // Affects later reads only; whoever already holds the old bridge keeps it alive and unchanged.
    // Setting null makes the next get() build the standard bridge again.
    void set(std::shared_ptr<MarkupTextBridge> bridge)
    {
        std::lock_guard lock(m_lock);
        m_bridge = std::move(bridge);
    }

private:
    std::mutex m_lock;
    std::function<Look()> m_look;
    std::shared_ptr<MarkupTextBridge> m_bridge;
};

// The Open Sans looks differ in these four arguments; "b" is the semibold face at the same size
// and gets no colour of its own.
Look openSansLook(TextAlignment alignment, LineBreakMode lineBreak, std::function<Platform::Color()> color, double size)
{
    // The size is captured by value because the lambdas run after this function has returned.
    return { alignment, lineBreak, std::move(color), [size] { return NSFontOpenSans::openSansWithSize(size); },
        [size] { return NSFontOpenSans::openSansSemiboldWithSize(size); }, {} };
}

// The holder is a static local, created on first use, so it does not depend on the order in which
// other statics are set up.
SharedBridge& bottomBar()
{
    static SharedBridge bridge([] {
        return Look { TextAlignment::Right, LineBreakMode::TruncatingTail, &NSColorExtra::commonTextColor,
            [] { return FontsFactory::fontWithName(FontName::helveticaNeueLight, 18); },
            [] { return FontsFactory::fontWithName(FontName::helveticaNeueMedium, 18); },
            [] { return NSColorExtra::colorWithHexString(QStringLiteral("#2A598B")); } };
    });
    return bridge;
}

// Has the same values as welcomeUnderTitle but a holder of its own, so replacing one bridge leaves
// the other as it is.
SharedBridge& grandAccess()
{
    static SharedBridge bridge([] {
        return openSansLook(TextAlignment::Center, LineBreakMode::TruncatingTail, &NSColorExtra::welcomeTextColor, 18);
    });
    return bridge;
}

// The last two empty entries mean no "b" style: bold tags are removed from the text but change
// nothing in its look.
SharedBridge& rateRemindMeLater()
{
    static SharedBridge bridge([] {
        return Look { TextAlignment::Center, LineBreakMode::TruncatingTail,
            [] { return NSColorExtra::colorWithHexString(QStringLiteral("4d5ab8")); },
            [] { return FontsFactory::systemFontOfSize(16); }, {}, {} };
    });
    return bridge;
}

SharedBridge& welcomeUnderTitle()
{
    static SharedBridge bridge([] {
        return openSansLook(TextAlignment::Center, LineBreakMode::TruncatingTail, &NSColorExtra::welcomeTextColor, 18);
    });
    return bridge;
}

// Passes no colour, so the bridge leaves the foreground unset, and it wraps by word where the
// other looks here cut off the tail.
SharedBridge& welcomeClickConfirm()
{
    static SharedBridge bridge([] { return openSansLook(TextAlignment::Center, LineBreakMode::WordWrapping, {}, 14); });
    return bridge;
}

SharedBridge& supportedDocumentTypesName()
{
    static SharedBridge bridge([] {
        return openSansLook(TextAlignment::Left, LineBreakMode::TruncatingTail, &NSColorExtra::commonTextColor, 13);
    });
    return bridge;
}

} // namespace

// The common base of the looks here; makeBridge overwrites its alignment and line break mode and
// keeps the rest. It is returned by value, so callers can change theirs freely.
Platform::ParagraphStyle MarkupTextStyles::defaultParagraph()
{
    Platform::ParagraphStyle style = Platform::ParagraphStyle::defaultParagraphStyle();
    // Without this, text that does not fit could have its letter spacing squeezed before it is cut
    // off.
    style.allowsDefaultTighteningForTruncation = false;
    return style;
}

std::shared_ptr<MarkupTextBridge> MarkupTextStyles::bottomBarStatusLabel()
{
    return bottomBar().get();
}

// Takes shared ownership of the bridge. Labels that fetched the earlier one do not follow the
// change until they ask again.
void MarkupTextStyles::setBottomBarStatusLabel(std::shared_ptr<MarkupTextBridge> bridge)
{
    bottomBar().set(std::move(bridge));
}

std::shared_ptr<MarkupTextBridge> MarkupTextStyles::grandAccessMarkupBridge()
{
    return grandAccess().get();
}

void MarkupTextStyles::setGrandAccessMarkupBridge(std::shared_ptr<MarkupTextBridge> bridge)
{
    grandAccess().set(std::move(bridge));
}

std::shared_ptr<MarkupTextBridge> MarkupTextStyles::rateDialogRemindMeLaterBridge()
{
    return rateRemindMeLater().get();
}

void MarkupTextStyles::setRateDialogRemindMeLaterBridge(std::shared_ptr<MarkupTextBridge> bridge)
{
    rateRemindMeLater().set(std::move(bridge));
}

std::shared_ptr<MarkupTextBridge> MarkupTextStyles::welcomeScreenLabelUnderTitleStyle()
{
    return welcomeUnderTitle().get();
}

void MarkupTextStyles::setWelcomeScreenLabelUnderTitleStyle(std::shared_ptr<MarkupTextBridge> bridge)
{
    welcomeUnderTitle().set(std::move(bridge));
}

std::shared_ptr<MarkupTextBridge> MarkupTextStyles::welcomeScreenClickConfirmStyle()
{
    return welcomeClickConfirm().get();
}

void MarkupTextStyles::setWelcomeScreenClickConfirmStyle(std::shared_ptr<MarkupTextBridge> bridge)
{
    welcomeClickConfirm().set(std::move(bridge));
}

std::shared_ptr<MarkupTextBridge> MarkupTextStyles::supportedDocumentTypesNameStyle()
{
    return supportedDocumentTypesName().get();
}

// As with the other setters here, passing null drops the current bridge and brings the standard
// look back on the next read.
void MarkupTextStyles::setSupportedDocumentTypesNameStyle(std::shared_ptr<MarkupTextBridge> bridge)
{
    supportedDocumentTypesName().set(std::move(bridge));
}
