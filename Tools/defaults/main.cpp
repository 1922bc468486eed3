// defaults — reads and writes preference domains, as the Mac's tool does,
// over the files of Platform::UserDefaults (~/Library/Preferences).
//
//   defaults read DOMAIN [KEY]
//   defaults write DOMAIN KEY [-string|-int|-integer|-float|-bool|-boolean] VALUE
//   defaults write DOMAIN KEY -array [VALUE]...
//   defaults import DOMAIN PATH|-
//
// DOMAIN is a domain name, or an absolute path of a property list (".plist"
// added when missing). Anything else fails with status 1.
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

using Platform::PropertyList;
using Platform::UserDefaults;

// Ends the process with status 1, so callers need no return after it and may rely on the condition
// they tested.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "defaults: %s\n", message.toUtf8().constData());
    std::exit(1);
}

// "/tmp/a" gives "/tmp/a.plist", while "/tmp/a.plist" stays as it is. Any other text is looked up
// as a domain name, and a name without a path ends the program.
QString domainPath(const QString& domain)
{
    if (domain.startsWith(QLatin1Char('/')))
        return domain.endsWith(QLatin1String(".plist")) ? domain : domain + QStringLiteral(".plist");
    const QString path = UserDefaults::pathForDomain(domain);
    if (path.isEmpty())
        fail(QStringLiteral("unusable domain name \"%1\"").arg(domain));
    return path;
}

// No readable value, or a root that is not a dictionary, gives an empty map. This lets write()
// start a new domain, but read() has to test for the file itself.
QVariantMap readDomain(const QString& domain)
{
    const std::optional<QVariant> value = PropertyList::readFile(domainPath(domain));
    return value && value->typeId() == QMetaType::QVariantMap ? value->toMap() : QVariantMap();
}

// Replaces the whole file with these values, so a caller that changes one key must pass the others
// along too.
void writeDomain(const QString& domain, const QVariantMap& values)
{
    Platform::Error error;
    Platform::FileManager::defaultManager().createDirectoryAtPath(QFileInfo(domainPath(domain)).path(), true);
    if (!PropertyList::writeFile(domainPath(domain), values, PropertyList::Format::Binary, &error))
        fail(QStringLiteral("cannot write %1: %2").arg(domain, error.localizedDescription()));
}

// The Mac's old-style text for a value.
QString describe(const QVariant& value, int indent = 0)
{
    // The pad belongs to the closing bracket; entries stand four blanks deeper. At indent 1 the
    // entries start at column 8 and the bracket at 4, in line with the entry that holds it.
    const QString pad(indent * 4, QLatin1Char(' '));
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QString text = QStringLiteral("{\n");
        const QVariantMap map = value.toMap();
        // QVariantMap iterates in key order, so the same domain prints the same way each time.
        for (auto it = map.begin(); it != map.end(); ++it)
            text += pad + QStringLiteral("    \"%1\" = %2;\n").arg(it.key(), describe(it.value(), indent + 1));
        return text + pad + QLatin1Char('}');
    }
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant& item : value.toList())
            items << pad + QStringLiteral("    ") + describe(item, indent + 1);
        return QStringLiteral("(\n") + items.join(QStringLiteral(",\n")) + QLatin1Char('\n') + pad + QLatin1Char(')');
    }
    // Needs its own case, as QVariant would turn a bool into "true" or "false".
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Converted to UTC first because the "+0000" is fixed text: 12:00 at two hours east prints as
    // 10:00:00 +0000.
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case QMetaType::QByteArray:
        return QLatin1Char('{') + QString::fromLatin1(value.toByteArray().toHex()) + QLatin1Char('}');
    case QMetaType::QString:
        return QLatin1Char('"') + value.toString().replace(QLatin1Char('"'), QLatin1String("\\\"")) + QLatin1Char('"');
    default:
        return value.toString();
    }
}

// Takes what follows the key. A lone word without a leading "-" is a string; a lone "-5" is taken
// for a type and fails for want of a value.
QVariant parseValue(const QStringList& arguments)
{
    if (arguments.size() == 1 && !arguments.first().startsWith(QLatin1Char('-')))
        return arguments.first();
    const QString type = arguments.value(0);
    // Handled before the count check, since an array takes any number of items: "-array" alone
    // stores an empty list, and "-array 1 2" stores two strings, not numbers.
    if (type == QLatin1String("-array")) {
        QVariantList items;
        for (const QString& item : arguments.mid(1))
            items << item;
        return items;
    }
    if (arguments.size() != 2)
        fail(QStringLiteral("write needs one value of a known type"));
    const QString text = arguments.at(1);
    // Starts true because a string cannot fail; the other types set it, so "-int 12x" ends in the
    // message below.
    bool ok = true;
    QVariant value;
    if (type == QLatin1String("-string"))
        value = text;
    else if (type == QLatin1String("-int") || type == QLatin1String("-integer"))
        value = text.toLongLong(&ok);
    else if (type == QLatin1String("-float"))
        value = text.toDouble(&ok);
    else if (type == QLatin1String("-bool") || type == QLatin1String("-boolean")) {
        const QString lower = text.toLower();
        // Case is ignored, so "YES" is true; a word outside this list is refused rather than read
        // as false.
        ok = QStringList { "yes", "true", "1", "no", "false", "0" }.contains(lower);
        value = lower == QLatin1String("yes") || lower == QLatin1String("true") || lower == QLatin1String("1");
    } else
        fail(QStringLiteral("unknown type %1").arg(type));
    if (!ok)
        fail(QStringLiteral("\"%1\" is no value of type %2").arg(text, type));
    return value;
}

int read(const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments.size() > 2)
        fail(QStringLiteral("usage: defaults read DOMAIN [KEY]"));
    // Checked before reading, as readDomain() would show a missing domain as an empty dictionary.
    if (!QFile::exists(domainPath(arguments.at(0))))
        fail(QStringLiteral("Domain %1 does not exist").arg(arguments.at(0)));
    const QVariantMap values = readDomain(arguments.at(0));
    if (arguments.size() == 1) {
        std::printf("%s\n", describe(values).toUtf8().constData());
        return 0;
    }
    if (!values.contains(arguments.at(1)))
        fail(
            QStringLiteral("The domain/default pair of (%1, %2) does not exist").arg(arguments.at(0), arguments.at(1)));
    const QVariant value = values.value(arguments.at(1));
    // A single text reads without quotes, as on the Mac.
    std::printf(
        "%s\n", (value.typeId() == QMetaType::QString ? value.toString() : describe(value)).toUtf8().constData());
    return 0;
}

// Reads the domain, sets one key and writes everything back, so the other keys survive. A bad
// value exits in parseValue() before the file is touched.
int write(const QStringList& arguments)
{
    if (arguments.size() < 3)
        fail(QStringLiteral("usage: defaults write DOMAIN KEY VALUE"));
    QVariantMap values = readDomain(arguments.at(0));
    values.insert(arguments.at(1), parseValue(arguments.mid(2)));
    writeDomain(arguments.at(0), values);
    return 0;
}

// Replaces the domain outright: keys missing from the imported list are gone afterwards, unlike
// with write().
int import(const QStringList& arguments)
{
    if (arguments.size() != 2)
        fail(QStringLiteral("usage: defaults import DOMAIN PATH"));
    QFile file;
    // One QFile serves both sources; the comma expression names the file first and yields the
    // result of opening it.
    const bool opened = arguments.at(1) == QLatin1String("-")
        ? file.open(stdin, QIODevice::ReadOnly)
        : (file.setFileName(arguments.at(1)), file.open(QIODevice::ReadOnly));
    if (!opened)
        fail(QStringLiteral("cannot read %1").arg(arguments.at(1)));
    const std::optional<QVariant> value = PropertyList::fromData(file.readAll());
    // Tested before writing, so input that does not parse leaves the existing domain as it was.
    if (!value || value->typeId() != QMetaType::QVariantMap)
        fail(QStringLiteral("%1 is not a property list of a dictionary").arg(arguments.at(1)));
    writeDomain(arguments.at(0), value->toMap());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // value(0) gives an empty text when there are no arguments, which the last line reports as a
    // missing command.
    const QString command = arguments.value(0);
    arguments = arguments.mid(1);
    if (command == QLatin1String("read"))
        return read(arguments);
    if (command == QLatin1String("write"))
        return write(arguments);
    if (command == QLatin1String("import"))
        return import(arguments);
    fail(command.isEmpty() ? QStringLiteral("missing command") : QStringLiteral("unknown command %1").arg(command));
}
