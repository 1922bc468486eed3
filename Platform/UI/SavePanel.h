#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

// What a save panel asks, as the Mac's panels hold it; run by the
// ModalRunner, which fills in the answer.
class SavePanel {
public:
    virtual ~SavePanel() = default;
    virtual bool isOpenPanel() const { return false; }

    QString title;
    QString message;
    // The title of the confirming button; empty: the platform's own.
    QString prompt;
    // The folder shown first; empty: the last one or the home folder.
    QString directoryPath;
    // The proposed file name (save panels).
    QString nameFieldStringValue;
    // Extensions without the dot; empty: any file.
    QStringList allowedFileTypes;
    bool canCreateDirectories = true;
    bool showsHiddenFiles = false;
    // The accessibility identifier of the panel's window.
    QString identifier;

    // The chosen paths, after the panel ran and was confirmed; a save panel
    // has one, with an allowed extension added when the name had none.
    QStringList chosenPaths;
    QString chosenPath() const { return chosenPaths.value(0); }
};

// An open panel: which kinds of item may be chosen, and how many.
class OpenPanel : public SavePanel {
public:
    bool isOpenPanel() const override { return true; }

    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    bool resolvesAliases = true;
};

} // namespace Platform
