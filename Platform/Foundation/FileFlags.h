#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// The Mac's user-immutable ("uchg") and system-immutable ("schg") file
// flags. Linux has no such flags, so they are kept in the extended attribute
// "user.brisko.flags" of the entry, as the flag names joined by ",". The
// platform layer's move, rename and delete refuse an immutable entry, and an
// entry inside an immutable folder, as the Mac's kernel does (for root too);
// the chflags stand-in sets and clears them. Symbolic links carry no flags
// (Linux keeps no user attributes on links).
class FileFlags {
public:
    // The bits as the Mac's st_flags has them.
    static constexpr uint32_t UserImmutable = 0x00000002; // "uchg"
    static constexpr uint32_t SystemImmutable = 0x00020000; // "schg"
    static constexpr uint32_t Immutable = UserImmutable | SystemImmutable;

    static constexpr const char* AttributeName = "user.brisko.flags";

    // The flags of the entry itself (a link at the path is never followed).
    // None with the error when the entry is missing or its attribute cannot
    // be read (it needs read permission here, unlike on the Mac).
    static std::optional<uint32_t> flagsAtPath(const QString& path, Error* error = nullptr);
    // The same for the entry `name` of an open folder (an O_PATH one will
    // do, or AT_FDCWD), asked relative to that folder; err receives the
    // errno when none.
    static std::optional<uint32_t> flagsAt(int directoryFd, const std::string& name, int* err = nullptr);
    static std::optional<uint32_t> flagsAt(int directoryFd, const char* name, int* err = nullptr);
    // The flags of an open folder itself.
    static std::optional<uint32_t> flagsOfOpenFolder(int fd, int* err = nullptr);

    // Replaces the flags of the entry itself (never a link's target), with
    // the Mac's rules: only the owner or root changes flags, and only root
    // changes "schg" (EPERM otherwise). Equal flags are left alone; a link
    // can have none set (ENOTSUP). Only the two immutable bits are kept.
    static bool setFlagsAtPath(const QString& path, uint32_t flags, Error* error = nullptr);

    // The same two for the entry an open descriptor stands for (an O_PATH
    // one will do), wherever it lies now, renamed or moved meanwhile: no
    // path is looked up again. A descriptor of a link has no flags to set
    // (ENOTSUP). The owner reads the flags without read permission too (it
    // is lent for the read), as on the Mac.
    static std::optional<uint32_t> flagsOfOpenEntry(int fd, int* err = nullptr);
    static bool setFlagsOfOpenEntry(int fd, uint32_t flags, Error* error = nullptr);

    // Whether the entry is user- or system-immutable; an unreadable
    // attribute counts as no flags.
    static bool isImmutableAtPath(const QString& path);

    // EPERM when the Mac would refuse to unlink or rename the entry away:
    // it is immutable, or the folder holding it is. 0 otherwise.
    static int refusalToRemove(const QString& path);
    // EPERM when an entry cannot be added to the folder (it is immutable).
    static int refusalToAddTo(const QString& folder);

    // The attribute's text for the flags ("uchg", "schg", "uchg,schg") and
    // back; unknown words are ignored.
    static QByteArray encode(uint32_t flags);
    static uint32_t decode(const QByteArray& text);
};

} // namespace Platform
