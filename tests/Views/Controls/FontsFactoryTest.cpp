/*
 * Checks how a font code becomes a real font: the factory asks for one PostScript name after
 * another and falls back to a system font when none exists. Most tests replace the question "is
 * this font installed" with an oracle, so the results do not depend on the machine and the order
 * of the questions can be read. The last test leaves the oracle out and asks the real font
 * database.
 */
#include <gtest/gtest.h>

#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSFontBrisko.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"

#include <QFontInfo>
#include <QSet>

namespace FontsFactoryTestFile {

namespace {

// Installs an oracle that knows only the given PostScript names and records
// every name asked for.
class FontOracle {
public:
    // The installed function captures this object's address, so the oracle must stay where it was
    // built. The factory holds one oracle for everybody, which is why two of these must not be
    // alive at the same time.
    explicit FontOracle(QSet<QString> installed)
        : m_installed(std::move(installed))
    {
        FontsFactory::setFontExistsOracleForTesting([this](const QString& name) {
            asked << name;
            return m_installed.contains(name);
        });
    }
    // Removes the function before the object goes away. Otherwise the factory would keep calling
    // into a destroyed oracle, and the test with the real fonts would not reach the database.
    ~FontOracle() { FontsFactory::setFontExistsOracleForTesting({}); }
    QStringList asked;

private:
    QSet<QString> m_installed;
};

// Only the family and a yes or no for bold are compared, which is enough to tell the links of a
// chain apart.
struct Face {
    QString family;
    bool bold;
};

Face faceOf(const QFont& font)
{
    // Weights below QFont::Bold count as not bold. Open Sans Semibold is therefore expected with
    // false in the table, while its fallbacks are bold.
    return { font.family(), font.weight() >= QFont::Bold };
}

// A marker and not a family name: the system font differs between machines, so expectedFace asks
// the factory for it when it meets this text.
const QString System = QStringLiteral("<system>");

Face expectedFace(const QString& family, bool bold)
{
    if (family == System)
        return faceOf(bold ? FontsFactory::boldSystemFontOfSize(12) : FontsFactory::systemFontOfSize(12));
    return { family, bold };
}

} // namespace

TEST(FontsFactory, WalksTheReplacementChains)
{
    // Each row names the installed fonts and the face that must come out. The light Helvetica Neue
    // goes on to the regular one, then Helvetica, then the system font. A bold code does not
    // settle for a regular face: helveticaBold with only "Helvetica" installed gives the bold
    // system font, and helvetica with only "Helvetica-Bold" gives the regular one.
    const struct {
        FontName code;
        QSet<QString> installed;
        const char* family;
        bool bold;
    } cases[] = {
        { FontName::helveticaNeueLight, { "HelveticaNeue" }, "Helvetica Neue", false },
        { FontName::helveticaNeueLight, { "HelveticaNeue-Light", "HelveticaNeue" }, "Helvetica Neue", false },
        { FontName::helveticaNeueLight, { "Helvetica" }, "Helvetica", false },
        { FontName::helveticaNeueLight, {}, "<system>", false },
        { FontName::openSansSemibold, {}, "<system>", true },
        { FontName::openSansSemibold, { "Helvetica-Bold" }, "Helvetica", true },
        { FontName::openSansSemibold, { "OpenSans-Semibold" }, "Open Sans", false },
        { FontName::openSans, { "OpenSans" }, "Open Sans", false },
        { FontName::openSansBold, { "OpenSans-Bold" }, "Open Sans", true },
        { FontName::lucidaGrande, { "Helvetica" }, "Helvetica", false },
        { FontName::lucidaGrande, {}, "<system>", false },
        { FontName::helveticaNeueMedium, { "Helvetica" }, "<system>", true },
        { FontName::helveticaNeueBold, { "Helvetica-Bold" }, "Helvetica", true },
        { FontName::helveticaBold, { "Helvetica" }, "<system>", true },
        { FontName::helvetica, { "Helvetica-Bold" }, "<system>", false },
    };
    for (const auto& c : cases) {
        // Lives for one round of the loop, so every case starts with its own set of fonts and an
        // empty list of questions.
        FontOracle oracle(c.installed);
        const QFont font = FontsFactory::fontWithName(c.code, 12);
        const Face expected = expectedFace(QString::fromLatin1(c.family), c.bold);
        const std::string what
            = std::to_string(int(c.code)) + " with " + QStringList(c.installed.values()).join(',').toStdString();
        EXPECT_EQ(font.family(), expected.family) << what;
        EXPECT_EQ(font.weight() >= QFont::Bold, expected.bold) << what;
        // The size is in pixels. A QFont sized in points would report -1 here.
        EXPECT_EQ(font.pixelSize(), 12) << what;
    }
}

TEST(FontsFactory, TheFirstFontFoundWinsAndSystemCodesAskNothing)
{
    {
        // The inner blocks end the life of one oracle before the next is installed. In this one
        // "Helvetica" is available too but must not be asked for, as the search stops at
        // "HelveticaNeue".
        FontOracle oracle({ "HelveticaNeue", "Helvetica" });
        FontsFactory::fontWithName(FontName::helveticaNeueLight, 12);
        EXPECT_EQ(oracle.asked, QStringList({ "HelveticaNeue-Light", "HelveticaNeue" }));
    }
    {
        FontOracle oracle({ "Helvetica" });
        const QFont system = FontsFactory::fontWithName(FontName::system, 14);
        const QFont bold = FontsFactory::fontWithName(FontName::boldSystem, 14);
        EXPECT_TRUE(oracle.asked.isEmpty());
        EXPECT_EQ(system.pixelSize(), 14);
        EXPECT_LT(system.weight(), QFont::Bold);
        EXPECT_GE(bold.weight(), QFont::Bold);
    }
}

TEST(FontsFactory, ShortNamesUseTheirCodes)
{
    // Nothing is installed, so no search ends early and each short name leaves its own PostScript
    // name in the list.
    FontOracle oracle({});
    NSFontOpenSans::openSansBoldWithSize(13);
    NSFontOpenSans::openSansSemiboldWithSize(13);
    NSFontOpenSans::openSansWithSize(13);
    NSFontBrisko::helveticaNeueOfSize(13);
    NSFontBrisko::helveticaNeueLightOfSize(13);
    NSFontBrisko::helveticaNeueMediumOfSize(13);
    EXPECT_EQ(oracle.asked.value(0), "OpenSans-Bold");
    // indexOf gives -1 for a missing name. As "OpenSans-Bold" is at 0, a larger index also proves
    // that the semibold name was asked for.
    EXPECT_TRUE(oracle.asked.indexOf("OpenSans-Semibold") > oracle.asked.indexOf("OpenSans-Bold"));
    // Compares whole entries, so "OpenSans-Bold" does not count as "OpenSans".
    EXPECT_TRUE(oracle.asked.contains("OpenSans"));
    EXPECT_TRUE(oracle.asked.contains("HelveticaNeue"));
    EXPECT_TRUE(oracle.asked.contains("HelveticaNeue-Light"));
    EXPECT_TRUE(oracle.asked.contains("HelveticaNeue-Medium"));
}

TEST(FontsFactory, FindsTheInstalledOpenSansFaces)
{
    // The project installs the free Open Sans faces; the database answers
    // by family and style.
    EXPECT_TRUE(FontsFactory::fontExists("OpenSans"));
    EXPECT_TRUE(FontsFactory::fontExists("OpenSans-Semibold"));
    EXPECT_FALSE(FontsFactory::fontExists("LucidaGrande"));
    const QFont semibold = NSFontOpenSans::openSansSemiboldWithSize(14);
    // QFontInfo describes the font that Qt really matched, while the QFont would only repeat the
    // family requested.
    EXPECT_EQ(QFontInfo(semibold).family(), "Open Sans");
    EXPECT_EQ(QFontInfo(semibold).pixelSize(), 14);
    // A raw number without a code gives an empty optional, not some default font.
    EXPECT_FALSE(fontNameFromRawValue(12).has_value());
    EXPECT_EQ(fontNameFromRawValue(9), FontName::helveticaNeueLight);
}

} // namespace FontsFactoryTestFile
