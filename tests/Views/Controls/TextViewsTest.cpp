/*
 * Tests the text views: how large an attributed text is measured, when the container wraps it,
 * where a clicked link goes and what gets painted. The calculator's results serve twice, first
 * checked on their own and then as the expected values for the container's intrinsic size. Link
 * clicks pass from the text view to the container's delegate and, if that declines or is absent,
 * to the shared URL opener, which a scope object replaces with a recorder. Sizes depend on the
 * system font, so most are compared with each other, not with fixed numbers.
 */
#include <gtest/gtest.h>

#include "RecordingOpener.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Support/Screenshot.h"
#include "Views/Controls/MultilineWordWrapTextField.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/TQTextViewContainer.h"
#include "Views/Controls/TQTextViewContainerSizeCalculator.h"
#include "Views/Controls/TextContainerView.h"
#include "Views/Controls/UneditableTextView.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <limits>

namespace TextViewsTestFile {

namespace {

const QString LongText = QStringLiteral(
    "Some of the application's files are in use. Quit the application and every helper it started, then try again.");

// Without a mode the paragraph style stays unset, which is a different case from a style with a
// mode that does not wrap. Callers that change the paragraph style afterwards must have passed a
// mode.
Platform::AttributedString textWith(const QString& text, std::optional<Platform::LineBreakMode> mode)
{
    Platform::TextAttributes attributes;
    attributes.font = FontsFactory::systemFontOfSize(13);
    if (mode)
        attributes.paragraphStyle = Platform::ParagraphStyle { Platform::TextAlignment::Left, *mode };
    return Platform::AttributedString(text, attributes);
}

// The largest float, widened to double, stands for no width limit. Tests that compare with the
// container's unwrapped size need this same value.
constexpr double Unlimited = double(std::numeric_limits<float>::max());

// Puts a recorder in place of the process-wide opener, so that a link click is noted in the
// recorder. The destructor sets the shared opener to null and does not restore an earlier one, so
// scopes must not be nested.
class OpenerScope {
public:
    OpenerScope()
        : opener(std::make_shared<RecordingOpener>())
    {
        Platform::URLOpener::setShared(opener);
    }
    ~OpenerScope() { Platform::URLOpener::setShared(nullptr); }
    std::shared_ptr<RecordingOpener> opener;
};

// Records each link it is offered. Its answer decides what follows: true ends the click there,
// false lets it go on to the shared opener.
struct Delegate : TQTextViewContainerDelegate {
    bool answer = true;
    QList<QVariant> links;
    bool onTQTextViewContainer(TQTextViewContainer&, const QVariant& link) override
    {
        links << link;
        return answer;
    }
};

} // namespace

TEST(TQTextViewContainerSizeCalculator, MeasuresWholePointsAndWrapsOnlyWhereTheStyleWraps)
{
    TQTextViewContainerSizeCalculator calculator;
    const QSizeF oneLine = calculator.sizeOfText(textWith(LongText, Platform::LineBreakMode::WordWrapping), Unlimited);
    const QSizeF wrapped = calculator.sizeOfText(textWith(LongText, Platform::LineBreakMode::WordWrapping), 200);
    const QSizeF truncating = calculator.sizeOfText(textWith(LongText, Platform::LineBreakMode::TruncatingTail), 200);
    for (const QSizeF& size : { oneLine, wrapped, truncating }) {
        EXPECT_EQ(size.width(), std::ceil(size.width()));
        EXPECT_EQ(size.height(), std::ceil(size.height()));
    }
    EXPECT_GT(oneLine.width(), 400);
    EXPECT_LE(wrapped.width(), 200);
    // Heights are rounded up, so a single line may measure almost a point too much. Three of them
    // may then exceed three real lines by almost 3 points, hence the allowance.
    EXPECT_GE(wrapped.height(), 3 * oneLine.height() - 3);
    EXPECT_EQ(truncating.height(), oneLine.height()) << "a truncating text stays on one line";

    // Without a limit, one line per paragraph.
    const QSizeF two = calculator.sizeOfText(textWith(LongText + "\n" + LongText, std::nullopt), Unlimited);
    EXPECT_EQ(two.width(), oneLine.width());
    // Rounding one line up and doubling it can differ from rounding two lines together, so 2
    // points of slack are allowed.
    EXPECT_NEAR(two.height(), 2 * oneLine.height(), 2);
    EXPECT_EQ(calculator.sizeOfText(Platform::AttributedString(), Unlimited), QSizeF(0, 0));
}

TEST(TQTextViewContainerSizeCalculator, LineSpacingSeparatesTheLinesOfAParagraph)
{
    TQTextViewContainerSizeCalculator calculator;
    Platform::AttributedString spacedText = textWith(LongText, Platform::LineBreakMode::WordWrapping);
    Platform::TextAttributes attributes = spacedText.attributesAt(0);
    // The style can be dereferenced only because textWith was given a mode. The change is made on
    // a copy of the attributes, so the text has to be built anew from them.
    attributes.paragraphStyle->lineSpacing = 4;
    spacedText = Platform::AttributedString(LongText, attributes);
    const QSizeF line = calculator.sizeOfText(textWith("One", Platform::LineBreakMode::WordWrapping), Unlimited);
    const QSizeF plain = calculator.sizeOfText(textWith(LongText, Platform::LineBreakMode::WordWrapping), 200);
    const QSizeF spaced = calculator.sizeOfText(spacedText, 200);
    // Both heights are rounded up, so their ratio is not quite whole and is rounded to the nearest
    // count.
    const int lines = int(std::lround(plain.height() / line.height()));
    ASSERT_GE(lines, 3);
    // Spacing falls between lines, not after the last: four lines have three gaps and grow by at
    // least 12 points.
    EXPECT_GE(spaced.height(), plain.height() + 4 * (lines - 1));
}

TEST(TQTextViewContainer, AWrappingTextIsMeasuredAtTheViewsWidth)
{
    TQTextViewContainer container;
    container.awakeFromNib();
    container.resize(200, 40);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container, 30000));
    container.setText(textWith(LongText, Platform::LineBreakMode::WordWrapping));
    EXPECT_TRUE(container.usePreferredMaxLayoutWidth());
    TQTextViewContainerSizeCalculator calculator;
    EXPECT_EQ(container.preferredMaxLayoutWidth(), 200.0);
    // Measured separately at the container's width of 200, this is the size the container must
    // report, and the yardstick for the wider layout below.
    const QSizeF at200 = calculator.sizeOfText(container.text(), 200);
    EXPECT_EQ(container.intrinsicContentSize(), at200);
    EXPECT_EQ(container.sizeHint().height(), int(at200.height()));

    container.resize(400, 40);
    EXPECT_EQ(container.preferredMaxLayoutWidth(), 400.0);
    // Twice the width can need fewer lines but never more. The preferred width must have followed
    // the resize without the text being set again.
    EXPECT_LE(container.intrinsicContentSize().height(), at200.height());
    EXPECT_EQ(container.textView()->size(), container.size()) << "the text view follows the container";
}

TEST(TQTextViewContainer, OtherTextsAreMeasuredOnOneLinePerParagraph)
{
    TQTextViewContainer container;
    container.awakeFromNib();
    container.resize(200, 40);
    TQTextViewContainerSizeCalculator calculator;
    // Two modes that do not wrap and a text with no paragraph style must all ignore the view's
    // width of 200.
    for (const auto& mode : { std::optional(Platform::LineBreakMode::TruncatingHead),
             std::optional(Platform::LineBreakMode::Clipping), std::optional<Platform::LineBreakMode>() }) {
        container.setText(textWith(LongText, mode));
        EXPECT_FALSE(container.usePreferredMaxLayoutWidth());
        EXPECT_FALSE(container.preferredMaxLayoutWidth());
        EXPECT_EQ(container.intrinsicContentSize(), calculator.sizeOfText(container.text(), Unlimited));
    }
    // An empty text after a long one must clear both the measured size and the text shown.
    container.setText(Platform::AttributedString());
    EXPECT_FALSE(container.usePreferredMaxLayoutWidth());
    EXPECT_EQ(container.intrinsicContentSize(), QSizeF(0, 0));
    EXPECT_TRUE(container.textView()->toPlainText().isEmpty());
}

TEST(TQTextViewContainer, LinksGoToTheDelegateAndNothingCanBeSelectedOrFocused)
{
    OpenerScope scope;
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* first = new QLineEdit;
    auto* container = new TQTextViewContainer;
    auto* last = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(container);
    layout->addWidget(last);
    container->awakeFromNib();
    Platform::AttributedString text = textWith("Open the guide for more.", Platform::LineBreakMode::WordWrapping);
    Platform::TextAttributes link;
    link.link = QUrl("https://example.com/guide");
    // The first 14 characters, "Open the guide", carry the link; the rest is plain text.
    text.addAttributes(link, 0, 14);
    container->setText(text);
    dialog.resize(300, 120);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));

    Delegate delegate;
    container->setDelegate(&delegate);
    // The text view scrolls its contents in a viewport, and that child widget is the one that
    // receives mouse events.
    QWidget* viewport = container->textView()->viewport();
    // Text starts after the line fragment padding, so 12 points further right and 8 down lies on
    // the first linked word.
    const QPoint onLink(int(UneditableTextView::LineFragmentPadding) + 12, 8);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onLink);
    ASSERT_EQ(delegate.links.size(), 1);
    EXPECT_EQ(delegate.links[0].toUrl(), QUrl("https://example.com/guide"));
    EXPECT_TRUE(scope.opener->opened.isEmpty()) << "a handled click goes no further";

    delegate.answer = false;
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onLink);
    EXPECT_EQ(scope.opener->opened, QList<QUrl> { QUrl("https://example.com/guide") });
    // With no delegate the click must reach the opener just as after a refusal, which makes two
    // recorded links in all.
    container->setDelegate(nullptr);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onLink);
    EXPECT_EQ(scope.opener->opened.size(), 2);

    // A drag along the line would select text in an ordinary text view.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(120, 8));
    QTest::mouseMove(viewport, QPoint(200, 8));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, 8));
    EXPECT_FALSE(container->textView()->textCursor().hasSelection());
    EXPECT_EQ(container->textView()->contextMenuPolicy(), Qt::NoContextMenu);

    // The container sits between the two line edits in the layout, so a single Tab from the first
    // shows whether the text takes part in the focus chain.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), last) << "tabbing skips the text";
    EXPECT_FALSE(container->textView()->acceptsFirstResponder());
}

TEST(TQTextViewContainer, FillsItselfOnlyWithABackgroundColour)
{
    QWidget holder;
    holder.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    holder.setPalette(palette);
    holder.resize(120, 60);
    auto* container = new TQTextViewContainer(&holder);
    container->awakeFromNib();
    container->setGeometry(10, 10, 100, 40);
    // Point (60, 40) lies inside the container, which covers x 10 to 109 and y 10 to 49. Point (5,
    // 5) lies outside it and must stay white once the container has a colour.
    EXPECT_EQ(holder.grab().toImage().pixelColor(60, 40), QColor(Qt::white));
    container->setBgColor(Platform::Color::fromRgb255(219, 221, 229));
    EXPECT_EQ(holder.grab().toImage().pixelColor(60, 40), QColor(219, 221, 229));
    EXPECT_EQ(holder.grab().toImage().pixelColor(5, 5), QColor(Qt::white));
}

TEST(TextContainerView, PaintsItsPanelInTheColourAndKeepsTheBorder)
{
    TextContainerView panel;
    panel.resize(160, 80);
    // Drawing children alone leaves out the window background, so whatever the panel does not
    // paint stays transparent. The corner check relies on that.
    const auto rendered = [&panel] {
        QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    EXPECT_EQ(panel.backgroundColor(), TextContainerView::panelColor());
    // White differs from the panel colour, so the next check can tell that waking really sets the
    // colour again.
    panel.setBackgroundColor(Platform::Color::white());
    panel.awakeFromNib();
    EXPECT_EQ(panel.backgroundColor(), TextContainerView::panelColor()) << "waking gives the panel its own colour";
    panel.setBackgroundColor(Platform::Color::white());
    const QImage image = rendered();
    EXPECT_EQ(image.pixelColor(80, 40), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(80, 0), QColor(177, 191, 212)) << "the border keeps the grey-blue";
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the corners are rounded";
}

// Layouts ask for the height through heightForWidth only if hasHeightForWidth is true, so both are
// checked. The same text must need more height at 150 points than at 600.
TEST(MultilineWordWrapTextField, ItsHeightFollowsItsWidth)
{
    MultilineWordWrapTextField field;
    field.setFont(FontsFactory::systemFontOfSize(13));
    field.setStringValue(LongText);
    EXPECT_EQ(field.stringValue(), LongText);
    EXPECT_TRUE(field.hasHeightForWidth());
    EXPECT_GT(field.heightForWidth(150), field.heightForWidth(600));
}

} // namespace TextViewsTestFile
