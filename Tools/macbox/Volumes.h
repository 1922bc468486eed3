// The volumes of a macbox sandbox: each /Volumes/<name> a mount of its own,
// read-only, on a network or formatted as the volume table says.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace macbox {

struct Volume {
    std::string name;
    bool readOnly = false;
    bool network = false;
    std::string format;
    // The folder whose content the volume starts with; none for an empty one.
    std::filesystem::path source;
};

// Where the table lies inside the sandbox, and so below a sample Mac.
inline const char* kVolumeTablePath = "/private/var/db/macbox/volumes";

// "NAME[,read-only][,network][,format=TEXT][,from=DIR]" ("from=" takes the
// rest of the text); fails loudly on anything else.
Volume parseVolumeSpec(const std::string& spec);
// The table of a sample Mac: one "NAME<TAB>flags" line per volume, the
// flags as in a spec; missing table, no volumes.
std::vector<Volume> readVolumeTable(const std::filesystem::path& file);
std::string volumeTableText(const std::vector<Volume>& volumes);
// The table as an anonymous file for bubblewrap.
int volumeTableDescriptor(const std::vector<Volume>& volumes);

using AddArguments = std::function<void(std::initializer_list<std::string>)>;

// The bubblewrap arguments that mount each volume below /Volumes. With a
// sample Mac, a writable volume is its folder there, bound; every other one
// is a file system of its own, filled with a copy of its source (the files
// are handed over as open descriptors, which must stay open until bwrap
// runs) and made read-only when the table says so. A local writable volume
// gets the Mac's ".Trashes" (01333).
void addVolumeArguments(const std::vector<Volume>& volumes, bool boundFromSampleMac, const AddArguments& add);

} // namespace macbox
