#pragma once

#include <QString>

namespace Platform {

// Tests on paths as text, the way the program compares paths.
class PathText {
public:
    // The path without trailing "/" ("/" itself stays).
    static QString withoutTrailingSlashes(QString path)
    {
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    }

    // The path is the folder or lies below it ("/" holds every absolute path).
    static bool isSameOrInside(const QString& path, const QString& folder)
    {
        if (path == folder)
            return true;
        if (folder == QLatin1String("/"))
            return path.startsWith(QLatin1Char('/'));
        return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
    }

    // The entry of the name in the folder ("/" + name in the root), made in
    // one allocation: a removal makes a few for every file.
    static QString childPath(QStringView folder, QStringView name)
    {
        const bool root = folder == QLatin1String("/");
        QString path;
        path.reserve((root ? 0 : folder.size()) + 1 + name.size());
        if (!root)
            path.append(folder);
        path.append(QLatin1Char('/'));
        path.append(name);
        return path;
    }
};

} // namespace Platform
