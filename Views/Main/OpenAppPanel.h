#pragma once

#include "Platform/UI/SavePanel.h"

#include <QStringList>

#include <optional>

// The open panel in which the user chooses applications to uninstall or
// reset: several at once; an application bundle is a folder here, so
// folders are what it chooses, and the coordinator keeps the applications.
class OpenAppPanel {
public:
    OpenAppPanel();

    Platform::OpenPanel& getOpenPanel() { return m_pOpenPanel; }
    // None: only folders.
    const std::optional<QStringList>& allowedSuffixes() const { return m_allowedSuffixes; }
    void setAllowedSuffixes(std::optional<QStringList> suffixes) { m_allowedSuffixes = std::move(suffixes); }

    // An entry can be chosen when its path ends, ignoring case, with an
    // allowed suffix; otherwise only when it is an existing folder.
    bool shouldEnablePath(const QString& path) const;

private:
    Platform::OpenPanel m_pOpenPanel;
    std::optional<QStringList> m_allowedSuffixes;
};
