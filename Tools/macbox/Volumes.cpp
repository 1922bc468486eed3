/*
 * Reads volume descriptions from command-line specs or a table file and turns them into bubblewrap
 * arguments that build /Volumes. Both readers check names and flags through the same helpers, and
 * the table text written here can be read back by the table reader. Arguments are handed to the
 * caller's add function in the order bubblewrap must carry them out. Seed files and the table
 * travel as open descriptors, which have to stay open until bubblewrap has read them. A detected
 * error ends the program instead of being returned.
 */
#include "Volumes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace macbox {

namespace {

// A seed larger than this is not a test volume; the descriptors are limited.
constexpr int kMaximumSeedEntries = 512;

// Ends the program with status 70, so code after a failed check may rely on the check having held.
[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "macbox: %s\n", message.c_str());
    std::exit(70);
}

// The name becomes one path component below /Volumes and a field in both text forms. A slash would
// leave that folder, a comma would start a flag, and a tab or newline would break the table; the
// ban on a leading dot also rules out "." and "..".
bool isSafeVolumeName(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name[0] == '.')
        return false;
    for (const char c : name) {
        if (c == '/' || c == ',' || c == '\t' || c == '\n' || c == '\0')
            return false;
    }
    return true;
}

// The length checks refuse "format=" and "from=" without a value. A repeated format replaces the
// earlier one. The from path is made absolute, so it no longer depends on the working directory.
void applyFlag(Volume& volume, const std::string& flag, bool fromAllowed, const std::string& context)
{
    if (flag == "read-only")
        volume.readOnly = true;
    else if (flag == "network")
        volume.network = true;
    else if (flag.rfind("format=", 0) == 0 && flag.size() > 7)
        volume.format = flag.substr(7);
    else if (fromAllowed && flag.rfind("from=", 0) == 0 && flag.size() > 5)
        volume.source = fs::absolute(flag.substr(5)).lexically_normal();
    else
        fail("unknown volume flag \"" + flag + "\" in " + context);
}

// Keeps the permission bits and drops the file type: 0100644 gives "0644".
std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%04o", unsigned(mode & 07777));
    return text;
}

// Copies the source's tree into the fresh file system at the destination
// through bubblewrap's own operations (the sandbox has no way to reach the
// host's files once it runs).
void addSeed(const fs::path& source, const std::string& destination, const AddArguments& add)
{
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        fail("no such volume folder: " + source.string());
    int count = 0;
    // The walk yields a folder before its contents, so each --dir precedes the entries inside it.
    // Links to folders are not entered.
    for (auto it = fs::recursive_directory_iterator(source, fs::directory_options::none, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            fail("cannot read the volume folder " + source.string() + ": " + ec.message());
        // Folders and links count too, not just files: 512 entries pass and the next one ends the
        // program.
        if (++count > kMaximumSeedEntries)
            fail("the volume folder " + source.string() + " holds too many entries");
        const fs::path& path = it->path();
        // With source /seed and destination /Volumes/USB, /seed/a/b becomes /Volumes/USB/a/b.
        const std::string target = destination + "/" + path.lexically_relative(source).string();
        // lstat describes a link itself; stat would describe its target, and the link would be
        // copied as a file or folder.
        struct stat st { };
        if (lstat(path.c_str(), &st) != 0)
            fail("cannot read " + path.string());
        if (S_ISLNK(st.st_mode)) {
            add({ "--symlink", fs::read_symlink(path, ec).string(), target });
        } else if (S_ISDIR(st.st_mode)) {
            // --perms applies to the operation right after it, so the two must stay together.
            add({ "--perms", octal(st.st_mode), "--dir", target });
        } else if (S_ISREG(st.st_mode)) {
            // Left open for bubblewrap, which copies the content.
            const int fd = open(path.c_str(), O_RDONLY);
            if (fd < 0)
                fail("cannot open " + path.string() + ": " + std::strerror(errno));
            // The descriptor was opened without O_CLOEXEC, so its number stays valid in the
            // program executed next.
            add({ "--perms", octal(st.st_mode), "--file", std::to_string(fd), target });
        } else {
            fail("not a file, folder or link: " + path.string());
        }
    }
}

} // namespace

// The spec is a name, then flags, then an optional from, which must come last because it takes the
// rest of the text. That lets the path contain commas: "USB,read-only,from=/a,b" gives the name
// USB, one flag and the source /a,b.
Volume parseVolumeSpec(const std::string& spec)
{
    Volume volume;
    const std::size_t from = spec.find(",from=");
    const std::string head = from == std::string::npos ? spec : spec.substr(0, from);
    std::stringstream parts(head);
    std::getline(parts, volume.name, ',');
    if (!isSafeVolumeName(volume.name))
        fail("unusable volume name in \"" + spec + "\"");
    std::string flag;
    while (std::getline(parts, flag, ','))
        applyFlag(volume, flag, false, "--volume " + spec);
    if (from != std::string::npos)
        applyFlag(volume, spec.substr(from + 1), true, "--volume " + spec);
    return volume;
}

// A file that can't be opened gives an empty list, not an error. Sources are not accepted here, so
// volumes from a table have none.
std::vector<Volume> readVolumeTable(const fs::path& file)
{
    std::vector<Volume> volumes;
    std::ifstream table(file);
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        Volume volume;
        // Without a tab the whole line is the name.
        volume.name = line.substr(0, tab);
        if (!isSafeVolumeName(volume.name))
            fail("unusable volume name in " + file.string() + ": \"" + volume.name + "\"");
        if (tab != std::string::npos) {
            std::stringstream flags(line.substr(tab + 1));
            std::string flag;
            while (std::getline(flags, flag, ',')) {
                // applyFlag would end the program on an empty flag, so those are skipped.
                if (!flag.empty())
                    applyFlag(volume, flag, false, file.string());
            }
        }
        volumes.push_back(volume);
    }
    return volumes;
}

// Leaves out the source, which readVolumeTable would refuse. A read-only network volume USB gives
// "USB", a tab and "read-only,network".
std::string volumeTableText(const std::vector<Volume>& volumes)
{
    std::string text = "# name<TAB>flags: the volumes of this sandbox, written by macbox\n";
    for (const Volume& volume : volumes) {
        std::string flags;
        const auto append = [&flags](const std::string& flag) { flags += (flags.empty() ? "" : ",") + flag; };
        if (volume.readOnly)
            append("read-only");
        if (volume.network)
            append("network");
        if (!volume.format.empty())
            append("format=" + volume.format);
        text += volume.name + "\t" + flags + "\n";
    }
    return text;
}

int volumeTableDescriptor(const std::vector<Volume>& volumes)
{
    const std::string text = volumeTableText(volumes);
    const int fd = memfd_create("macbox-volumes", 0);
    if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size()))
        fail("cannot prepare the volume table");
    // Writing left the offset at the end, where a reader of this descriptor would find nothing.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

void addVolumeArguments(const std::vector<Volume>& volumes, bool boundFromSampleMac, const AddArguments& add)
{
    for (const Volume& volume : volumes) {
        const std::string mountPoint = "/Volumes/" + volume.name;
        // A bound volume shares the source folder itself, so changes made inside reach it.
        // Read-only volumes are copied even then.
        if (boundFromSampleMac && !volume.readOnly) {
            add({ "--bind", volume.source.string(), mountPoint });
        } else {
            // 01777 lets everyone write but, through the sticky bit, delete only their own
            // entries. Without a source the volume stays empty.
            add({ "--perms", volume.readOnly ? "0755" : "01777", "--tmpfs", mountPoint });
            if (!volume.source.empty())
                addSeed(volume.source, mountPoint, add);
        }
        // Has to follow the seeding, which could not write to a read-only mount. Only writable
        // local volumes get .Trashes, whose mode 01333 lets users add and reach entries but not
        // list them.
        if (volume.readOnly)
            add({ "--remount-ro", mountPoint });
        else if (!volume.network)
            add({ "--perms", "01333", "--dir", mountPoint + "/.Trashes" });
    }
}

} // namespace macbox
