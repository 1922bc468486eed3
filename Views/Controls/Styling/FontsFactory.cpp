/*
 * Resolves a font code to a Qt font by checking the font database and walking a list of
 * replacements. fontWithName drives the rest: it answers the system codes directly, asks
 * fontExists about the code's PostScript name, then tries the replacements in order. The face
 * table links codes, PostScript names and database names. The one piece of changeable state is the
 * test oracle, guarded by its own lock.
 */
#include "Views/Controls/Styling/FontsFactory.h"

#include "Platform/Dispatch/DispatchQueue.h"

#include <QFontDatabase>

#include <cmath>
#include <mutex>

namespace {

// How a PostScript name is found in the font database: its family and the
// name of its style there.
struct NamedFace {
    const char* postScriptName;
    // Family and style must match the database's spelling exactly, because databaseHas compares
    // whole strings.
    const char* family;
    const char* style;
    QFont::Weight weight;
};

// The row number is the FontName value, 0 for lucidaGrande to 9 for helveticaNeueLight. faceOf
// indexes by it, so rows and enumerators must be changed together.
constexpr NamedFace Faces[] = {
    { "LucidaGrande", "Lucida Grande", "Regular", QFont::Normal },
    { "OpenSans", "Open Sans", "Regular", QFont::Normal },
    { "OpenSans-Bold", "Open Sans", "Bold", QFont::Bold },
    { "OpenSans-Semibold", "Open Sans", "Semibold", QFont::DemiBold },
    { "Helvetica", "Helvetica", "Regular", QFont::Normal },
    { "Helvetica-Bold", "Helvetica", "Bold", QFont::Bold },
    { "HelveticaNeue", "Helvetica Neue", "Regular", QFont::Normal },
    { "HelveticaNeue-Bold", "Helvetica Neue", "Bold", QFont::Bold },
    { "HelveticaNeue-Medium", "Helvetica Neue", "Medium", QFont::Medium },
    { "HelveticaNeue-Light", "Helvetica Neue", "Light", QFont::Light },
};

const NamedFace* faceOf(FontName name)
{
    const int index = int(name);
    // The system codes 10 and 11 lie past the ten rows and give null, as does a value outside the
    // enumeration.
    return index >= 0 && index < int(std::size(Faces)) ? &Faces[index] : nullptr;
}

// Held for setting the oracle as well as for calling it, so an oracle must not call back into
// fontExists or the setter.
std::mutex g_oracleLock;
FontsFactory::FontExistsOracle& oracle()
{
    static FontsFactory::FontExistsOracle current;
    return current;
}

// A family without the wanted style counts as missing: Open Sans without "Semibold" sends
// openSansSemibold to its replacements.
bool databaseHas(const NamedFace& face)
{
    const QString family = QString::fromLatin1(face.family);
    if (!QFontDatabase::families().contains(family))
        return false;
    return QFontDatabase::styles(family).contains(QString::fromLatin1(face.style));
}

// Points are logical pixels; Qt's pixel sizes are whole numbers.
QFont sized(QFont font, double size)
{
    // Rounds to the nearest whole pixel, so 13.5 becomes 14. The lower bound of 1 is there because
    // Qt does not accept a pixel size of 0 or less.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    return font;
}

} // namespace

void FontsFactory::fillFontDatabaseAhead()
{
    // Text is drawn outside the main thread too (on images): the database
    // is shared by all threads and filled once, whichever asks first.
    static std::once_flag once;
    // Only the first call posts the work, and it returns without waiting. The list of families is
    // thrown away; asking for it is what fills the database.
    std::call_once(once, [] {
        Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.fonts.fill"))->async([] {
            QFontDatabase::families();
        });
    });
}

QString FontsFactory::postScriptName(FontName name)
{
    const NamedFace* face = faceOf(name);
    return face ? QString::fromLatin1(face->postScriptName) : QString();
}

// The bold, semibold and medium faces fall back to bold ones, the others to regular ones, so
// emphasis survives a missing font. The chain is flat: fontWithName does not follow the chains of
// the replacements.
QList<FontName> FontsFactory::replacementChain(FontName name)
{
    switch (name) {
    case FontName::lucidaGrande:
    case FontName::openSans:
    case FontName::helveticaNeue:
        return { FontName::helvetica, FontName::system };
    case FontName::openSansBold:
    case FontName::openSansSemibold:
    case FontName::helveticaNeueBold:
    case FontName::helveticaNeueMedium:
        return { FontName::helveticaBold, FontName::boldSystem };
    case FontName::helvetica:
        return { FontName::system };
    case FontName::helveticaBold:
        return { FontName::boldSystem };
    case FontName::helveticaNeueLight:
        return { FontName::helveticaNeue, FontName::helvetica, FontName::system };
    case FontName::system:
    case FontName::boldSystem:
        break;
    }
    return {};
}

void FontsFactory::setFontExistsOracleForTesting(FontExistsOracle replacement)
{
    std::lock_guard lock(g_oracleLock);
    oracle() = std::move(replacement);
}

bool FontsFactory::fontExists(const QString& postScriptName)
{
    {
        std::lock_guard lock(g_oracleLock);
        if (oracle())
            return oracle()(postScriptName);
    }
    // A name outside the table is reported missing even if the machine has that font.
    for (const NamedFace& face : Faces) {
        if (postScriptName == QLatin1String(face.postScriptName))
            return databaseHas(face);
    }
    return false;
}

QFont FontsFactory::systemFontOfSize(double size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(QFont::Normal);
    return sized(font, size);
}

QFont FontsFactory::boldSystemFontOfSize(double size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(QFont::Bold);
    return sized(font, size);
}

// Needs a code that has a row in the table, since the face is used without a null check.
// fontWithName keeps to this by handling the system codes first.
QFont FontsFactory::namedFont(FontName name, double size)
{
    const NamedFace* face = faceOf(name);
    QFont font(QString::fromLatin1(face->family));
    font.setStyleName(QString::fromLatin1(face->style));
    font.setWeight(face->weight);
    return sized(font, size);
}

QFont FontsFactory::fontWithName(FontName name, double size)
{
    // The system codes have no PostScript name to look up, so they must be answered before the
    // existence check.
    if (name == FontName::system)
        return systemFontOfSize(size);
    if (name == FontName::boldSystem)
        return boldSystemFontOfSize(size);
    if (fontExists(postScriptName(name)))
        return namedFont(name, size);
    // With Helvetica Neue Light missing and Helvetica Neue present, the first step already
    // returns; with both missing, Helvetica is tried and then the system font.
    for (FontName replacement : replacementChain(name)) {
        if (replacement == FontName::system)
            return systemFontOfSize(size);
        if (replacement == FontName::boldSystem)
            return boldSystemFontOfSize(size);
        if (fontExists(postScriptName(replacement)))
            return namedFont(replacement, size);
    }
    // Catches a chain that runs out without a system code, such as the empty one for a value
    // outside the enumeration.
    return systemFontOfSize(size);
}
