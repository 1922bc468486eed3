#pragma once

#include <QString>

#include <optional>
#include <utility>

// What the removal scripts need to know of one path, read once: whether
// something is there (a dangling link counts) and its two immutable flags.
class ShellURLInfo {
public:
    explicit ShellURLInfo(QString path);

    const QString& path() const { return m_path; }
    bool isExist() const { return m_isExist; }
    // (user-immutable, system-immutable); none when they cannot be read.
    const std::optional<std::pair<std::optional<bool>, std::optional<bool>>>& resourceValues() const
    {
        return m_resourceValues;
    }
    // Locked for Finder: user-immutable, or else system-immutable.
    bool isLocked() const;
    bool isUserImmutable() const;
    bool isSystemImmutable() const;
    // The path's shell form, made on first use.
    const QString& shellPath() const;
    // The chflags lines that clear the immutable flags the path had (or set
    // them again) on `target`, a word quoted for the shell that names the
    // same entry; a command that fails sets "failed" and the script goes on.
    // Empty when it had none.
    QString flagLines(const QString& target, bool set) const;

private:
    QString m_path;
    std::optional<std::pair<std::optional<bool>, std::optional<bool>>> m_resourceValues;
    bool m_isExist = false;
    mutable std::optional<QString> m_shellPath;
};
