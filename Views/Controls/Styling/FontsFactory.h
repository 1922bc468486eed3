#pragma once

#include "Views/Controls/Styling/FontName.h"

#include <QFont>
#include <QList>
#include <QString>

#include <functional>

// Turns a font code and a size into a font, and never leaves the caller
// without one: a font the machine lacks is replaced along a fixed chain that
// ends in the system font or the bold system font. Sizes are points, which
// are the interface's logical pixels. Nothing is cached: every call asks
// the font database again.
class FontsFactory {
public:
    static QFont fontWithName(FontName name, double size);

    // The PostScript name a code stands for ("HelveticaNeue-Light"); empty
    // for the two system codes.
    static QString postScriptName(FontName name);
    // The codes tried, in order, when the code's own font is missing.
    static QList<FontName> replacementChain(FontName name);

    // Whether the machine has the font of a PostScript name. Tests replace
    // the answer; an empty function restores the font database's.
    using FontExistsOracle = std::function<bool(const QString& postScriptName)>;
    static void setFontExistsOracleForTesting(FontExistsOracle oracle);
    static bool fontExists(const QString& postScriptName);

    static QFont systemFontOfSize(double size);
    static QFont boldSystemFontOfSize(double size);

    // Fills the font database on a thread of its own, for the start: its
    // first question (the machine's fonts listed and read) is about half of
    // the main window's making, and needs nothing of the window. A question
    // asked meanwhile waits for the filling under the database's own lock.
    static void fillFontDatabaseAhead();

private:
    static QFont namedFont(FontName name, double size);
};
