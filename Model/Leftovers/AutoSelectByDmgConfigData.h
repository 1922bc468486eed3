#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The stages of the selection that follows a recognised disk image, in the
// order they run.
enum class AutoSelectByDmgStage { apps = 1, extensions = 2, remains = 3 };

// What stands for an application in one stage: names ("n") and bundle
// identifiers ("b"), each absent or a list.
struct SelectionStageInfo {
    std::optional<QStringList> n;
    std::optional<QStringList> b;
};

// One application's entry of the selection configuration: a common stage
// entry ("c") and one per stage ("a" applications, "e" extensions, "r"
// leftovers), each absent or present.
struct SelectionInfo {
    std::optional<SelectionStageInfo> c;
    std::optional<SelectionStageInfo> a;
    std::optional<SelectionStageInfo> e;
    std::optional<SelectionStageInfo> r;

    // The stage's own entry, else the common one, else none: an entry is
    // taken whole, never list by list.
    std::optional<SelectionStageInfo> stageInfo(AutoSelectByDmgStage stage) const;
    // The first element of the first non-empty list of c.n, a.n, e.n, r.n,
    // then c.b, a.b, e.b, r.b; none when every list is absent or empty.
    std::optional<QString> displayName() const;
};

// The selection configuration for disk images ("displayinfo.config"): the
// JSON object {"config": {<application name in lower case>: entry, ...}}.
// Keys are used as written; a key with capitals is never found. An absent
// key and null mean the same; other keys are ignored at every level; a value
// of the wrong kind anywhere makes the whole document unreadable.
class AutoSelectByDmgConfigData {
public:
    // None for a document that cannot be read (see above).
    static std::optional<AutoSelectByDmgConfigData> fromJSON(const QByteArray& document);

    QHash<QString, SelectionInfo> config;
};
