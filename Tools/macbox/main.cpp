// macbox — runs a command inside a private, Mac-shaped root.
//
//   macbox [--mac DIR] [--user NAME] [--ro PATH]... [--rw PATH]...
//          [--setenv NAME VALUE]... [--keepenv NAME]... [--volume SPEC]...
//          [--] COMMAND [ARG]...
//
// Inside, the host's /usr and /etc are visible read-only (with /bin, /sbin and
// /lib* as on the host), /dev and /proc are private, and the Mac folders
// /Applications, /Library, /System, /Users, /private and /Volumes come from
// the sample-Mac folder DIR (created as needed) or, without --mac, from fresh
// empty file systems that vanish with the sandbox. /tmp and /var point into
// /private as on the Mac. The user is the Mac's first account, uid 501 in
// "staff" (gid 20), in a user namespace of its own, whoever starts macbox;
// the password database names its home /Users/<name>; HOME and a private
// per-user TMPDIR are set. Paths given with
// --ro (--rw) are visible at their own path, read-only (writable). When the
// sandbox shows the stand-in commands next to macbox, they come first on the
// PATH and sit at the Mac's own paths of those commands (/bin/launchctl,
// /usr/bin/osascript, ...). Nothing else of the host can be read or written.
// Each volume of the sample Mac's volume table (or given with --volume,
// without a sample Mac) is a mount of its own at /Volumes/<name>; see Volumes.h.
// --keepenv passes a variable of macbox's own environment, so that a secret
// (the demo's administrator password) is on no command line: bubblewrap gets
// its options, the variables' values among them, through a descriptor, since
// any user of the machine may read a process's command line.
#include "Volumes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "macbox: %s\n", message.c_str());
    std::exit(70);
}

void usage()
{
    std::fprintf(stderr,
        "usage: macbox [--mac DIR] [--user NAME] [--ro PATH]... [--rw PATH]...\n"
        "              [--setenv NAME VALUE]... [--keepenv NAME]... [--volume SPEC]...\n"
        "              [--] COMMAND [ARG]...\n");
    std::exit(64);
}

struct Options {
    std::string macDir;
    std::string user;
    std::vector<std::string> readOnly;
    std::vector<std::string> readWrite;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<macbox::Volume> volumes;
    std::vector<std::string> command;
};

Options parse(int argc, char** argv)
{
    Options options;
    int i = 1;
    auto value = [&](const char* flag) -> std::string {
        if (i + 1 >= argc)
            fail(std::string("missing value after ") + flag);
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--mac")
            options.macDir = value("--mac");
        else if (arg == "--user")
            options.user = value("--user");
        else if (arg == "--ro")
            options.readOnly.push_back(value("--ro"));
        else if (arg == "--rw")
            options.readWrite.push_back(value("--rw"));
        else if (arg == "--volume")
            options.volumes.push_back(macbox::parseVolumeSpec(value("--volume")));
        else if (arg == "--setenv") {
            std::string name = value("--setenv");
            options.env.emplace_back(name, value("--setenv"));
        } else if (arg == "--keepenv") {
            const std::string name = value("--keepenv");
            if (const char* kept = std::getenv(name.c_str()))
                options.env.emplace_back(name, kept);
        } else if (arg == "-h" || arg == "--help")
            usage();
        else if (arg.rfind("--", 0) == 0)
            fail("unknown option " + arg);
        else
            break;
    }
    for (; i < argc; ++i)
        options.command.push_back(argv[i]);
    if (options.command.empty())
        usage();
    return options;
}

// The host's name, the sandbox's too; "sample-mac" when it has none.
std::string hostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "sample-mac";
    return name;
}

std::string findOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// A user name that is safe as a folder name and a passwd field.
bool isSafeUserName(const std::string& name)
{
    if (name.empty() || name.size() > 32 || name[0] == '.' || name[0] == '-')
        return false;
    for (char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    }
    return true;
}

// The Mac's first account: uid 501 in the group "staff" (gid 20), whoever
// starts the sandbox, so that permission bits bind the program as they bind a
// Mac user, for root too.
constexpr uid_t kMacUid = 501;
constexpr gid_t kMacGid = 20;
// The host's font cache (fontconfig's), shown inside at its path below /private.
constexpr const char* kFontCache = "/var/cache/fontconfig";

std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream parts(line);
    std::string field;
    while (std::getline(parts, field, ':'))
        fields.push_back(field);
    return fields;
}

// A copy of the host's database `path` (passwd or group) that starts with
// `entry` and leaves out the host's lines of the same name or number (field
// 2); handed to bubblewrap as an anonymous file. Answers -1 when the database
// already reads so: inside a sandbox of ours it is a bind of an unlinked
// file, which cannot be mounted over, and a nested sandbox needs no other one.
int databaseFile(const char* path, const std::string& entry)
{
    const std::vector<std::string> own = fieldsOf(entry);
    std::string content = entry + "\n"; // first, so that look-ups by number and by name find it
    std::ifstream host(path);
    std::string line;
    while (std::getline(host, line)) {
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() >= 3 && (fields[0] == own[0] || fields[2] == own[2]))
            continue;
        content += line + "\n";
    }
    std::ifstream current(path, std::ios::binary);
    const std::string currentContent((std::istreambuf_iterator<char>(current)), std::istreambuf_iterator<char>());
    if (currentContent == content)
        return -1;
    int fd = memfd_create("macbox-database", 0);
    if (fd < 0)
        fail(std::string("memfd_create: ") + std::strerror(errno));
    if (write(fd, content.data(), content.size()) != ssize_t(content.size()))
        fail(std::string("cannot prepare ") + path);
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string stableToken(const std::string& text)
{
    // A short stable name for the per-user temporary folder.
    unsigned long long hash = 1469598103934665603ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string token;
    for (int i = 0; i < 24; ++i) {
        token += alphabet[hash % 36];
        hash = hash / 36 + (hash << 7) + 0x9e3779b97f4a7c15ull * (i + 1);
    }
    return token;
}

bool isUnder(const fs::path& path, const fs::path& folder)
{
    auto p = path.lexically_normal().string();
    auto f = folder.lexically_normal().string();
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    return p == f || p.rfind(f + "/", 0) == 0;
}

// The stand-ins folder next to macbox, when the sandbox shows it (it lies
// under a path given with --ro or --rw); empty otherwise.
fs::path visibleStandIns(const Options& options)
{
    const fs::path standIns = fs::canonical("/proc/self/exe").parent_path() / "stand-ins";
    if (!fs::is_directory(standIns))
        return {};
    for (const auto* list : { &options.readOnly, &options.readWrite }) {
        for (const std::string& p : *list) {
            if (isUnder(standIns, fs::absolute(p)))
                return standIns;
        }
    }
    return {};
}

// Where the Mac keeps the commands that stand-ins replace: scripts name some
// of them by absolute path ("/bin/launchctl", "/usr/bin/osascript").
constexpr std::pair<const char*, const char*> kMacToolPaths[] = { { "/bin", "launchctl" }, { "/bin", "mv" },
    { "/bin", "rm" }, { "/usr/bin", "chflags" }, { "/usr/bin", "defaults" }, { "/usr/bin", "killall" },
    { "/usr/bin", "open" }, { "/usr/bin", "osascript" }, { "/usr/bin", "sudo" } };

// Where the host's own entries of a folder with stand-ins stay visible.
constexpr const char* kHostEntries = ".macbox-host";

// Shows the host's folder `folder` with `tools` (name → stand-in) among its
// entries. A bind mount cannot add a name to a read-only folder and one bind
// per entry is slow, so a fresh file system takes the folder's place: the
// host's folder is shown below it, each host entry is a link into it (a host
// link is copied as it is), each tool a link to its stand-in; then it turns
// read-only. Programs that find their files from their own real path still
// find them: the host's entries stay one level below the folder's parent.
void showToolsInFolder(
    std::vector<std::string>& args, const fs::path& folder, const std::vector<std::pair<std::string, fs::path>>& tools)
{
    auto isTool = [&](const std::string& name) {
        return std::any_of(tools.begin(), tools.end(), [&](const auto& tool) { return tool.first == name; });
    };
    const std::string target = folder.string();
    args.insert(args.end(), { "--tmpfs", target, "--ro-bind", target, target + "/" + kHostEntries });
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == kHostEntries || isTool(name))
            continue;
        const std::string link = entry.is_symlink(ec) ? fs::read_symlink(entry.path(), ec).string()
                                                      : std::string(kHostEntries) + "/" + name;
        if (!link.empty())
            args.insert(args.end(), { "--symlink", link, target + "/" + name });
    }
    if (ec)
        fail("cannot read " + target + ": " + ec.message());
    // rm and mv are bound, not linked: a nested sandbox keeps this /usr
    // without the build tree that a link would lead into, and every script
    // needs them.
    for (const auto& [name, standIn] : tools) {
        const bool bound = name == "rm" || name == "mv";
        args.insert(args.end(), { bound ? "--ro-bind" : "--symlink", standIn.string(), target + "/" + name });
    }
    args.insert(args.end(), { "--remount-ro", target });
}

// Shows each stand-in the Mac has at an absolute path there too. A folder
// that is a link on the host (/bin → usr/bin) takes its tools into the
// folder it names.
void showStandInsAtMacPaths(std::vector<std::string>& args, const fs::path& standIns)
{
    std::vector<std::pair<fs::path, std::vector<std::pair<std::string, fs::path>>>> folders;
    for (const auto& [macFolder, name] : kMacToolPaths) {
        std::error_code ec;
        const fs::path folder = fs::canonical(macFolder, ec);
        const fs::path standIn = standIns / name;
        if (ec || !fs::exists(standIn, ec))
            continue;
        auto it = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == folder; });
        if (it == folders.end())
            it = folders.insert(folders.end(), { folder, {} });
        it->second.emplace_back(name, standIn);
    }
    for (const auto& [folder, tools] : folders)
        showToolsInFolder(args, folder, tools);
}

// The volumes: a sample Mac's table names them (their folders are in its
// /Volumes); without one they come from --volume and the table is made.
template <typename Add> void addVolumes(Options& options, const Add& add)
{
    if (!options.macDir.empty()) {
        if (!options.volumes.empty())
            fail("--volume needs a sandbox without --mac; a sample Mac lists its volumes in its table");
        const fs::path mac = fs::absolute(options.macDir);
        options.volumes = macbox::readVolumeTable(mac / ("." + std::string(macbox::kVolumeTablePath)));
        for (macbox::Volume& volume : options.volumes) {
            volume.source = mac / "Volumes" / volume.name;
            std::error_code ec;
            fs::create_directories(volume.source, ec);
        }
    } else {
        add({ "--dir", fs::path(macbox::kVolumeTablePath).parent_path().string(), "--ro-bind-data",
            std::to_string(macbox::volumeTableDescriptor(options.volumes)), macbox::kVolumeTablePath });
    }
    macbox::addVolumeArguments(
        options.volumes, !options.macDir.empty(), [&](std::initializer_list<std::string> items) { add(items); });
}

} // namespace

int main(int argc, char** argv)
{
    Options options = parse(argc, argv);

    const std::string bwrap = findOnPath("bwrap");
    if (bwrap.empty())
        fail("bubblewrap (bwrap) is not installed; install the Debian package \"bubblewrap\"");

    if (options.user.empty()) {
        // The Mac's user keeps the caller's name, except root's: root stays
        // the name of uid 0, which a nested namespace (our sudo) becomes.
        const passwd* entry = getuid() == 0 ? nullptr : getpwuid(getuid());
        options.user = entry && entry->pw_name ? entry->pw_name : "user";
    }
    if (!isSafeUserName(options.user))
        fail("unusable user name \"" + options.user + "\"");

    const std::string home = "/Users/" + options.user;
    const std::string tmpdir
        = "/private/var/folders/" + stableToken(options.user).substr(0, 2) + "/" + stableToken(options.user) + "/T";

    std::vector<std::string> args { bwrap };
    auto add = [&](std::initializer_list<std::string> items) { args.insert(args.end(), items); };

    add({ "--ro-bind", "/usr", "/usr" });
    for (const char* dir : { "bin", "sbin", "lib", "lib32", "lib64", "libx32" }) {
        const fs::path host = fs::path("/") / dir;
        std::error_code ec;
        if (fs::is_symlink(host, ec))
            add({ "--symlink", fs::read_symlink(host, ec).string(), host.string() });
        else if (fs::is_directory(host, ec))
            add({ "--ro-bind", host.string(), host.string() });
    }
    // A nested sandbox has them already: its /usr and /bin are the outer ones.
    const fs::path standIns = visibleStandIns(options);
    if (!standIns.empty() && !std::getenv("BRISKO_MACBOX"))
        showStandInsAtMacPaths(args, standIns);
    add({ "--ro-bind", "/etc", "/etc" });
    const std::string passwdEntry = options.user + ":x:" + std::to_string(kMacUid) + ":" + std::to_string(kMacGid) + ":"
        + options.user + ":" + home + ":/bin/bash";
    const std::string groupEntry = "staff:x:" + std::to_string(kMacGid) + ":" + options.user;
    for (const auto& [database, entry] : { std::pair { "/etc/passwd", passwdEntry }, { "/etc/group", groupEntry } }) {
        if (const int fd = databaseFile(database, entry); fd >= 0)
            add({ "--perms", "0644", "--ro-bind-data", std::to_string(fd), database });
    }
    if (std::getenv("BRISKO_MACBOX")) {
        // Inside a sandbox of ours a fresh /proc cannot be mounted below the
        // outer one's read-only covers; the outer one shows this sandbox's
        // processes too.
        add({ "--bind", "/proc", "/proc" });
    } else {
        add({ "--proc", "/proc" });
        // Started by root, the Mac's user is root's own uid outside, so the
        // kernel's settings are kept out of its reach.
        if (getuid() == 0)
            add({ "--ro-bind", "/proc/sys", "/proc/sys" });
    }
    add({ "--dev", "/dev" });
    if (fs::is_directory("/sys"))
        add({ "--ro-bind", "/sys", "/sys" });

    static const char* macFolders[] = { "Applications", "Library", "System", "Users", "private", "Volumes" };
    if (!options.macDir.empty()) {
        std::error_code ec;
        const fs::path mac = fs::absolute(options.macDir, ec);
        for (const char* folder : macFolders)
            fs::create_directories(mac / folder, ec);
        fs::create_directories(mac / "private/tmp", ec);
        chmod((mac / "private/tmp").c_str(), 01777);
        fs::create_directories(mac / "private/var", ec);
        fs::create_directories(mac / ("Users/" + options.user), ec);
        fs::create_directories(mac / ("." + tmpdir), ec);
        chmod((mac / ("." + tmpdir)).c_str(), 0700);
        if (ec)
            fail("cannot prepare the sample Mac in " + mac.string() + ": " + ec.message());
        for (const char* folder : macFolders)
            add({ "--bind", (mac / folder).string(), std::string("/") + folder });
    } else {
        for (const char* folder : macFolders)
            add({ "--tmpfs", std::string("/") + folder });
        add({ "--perms", "01777", "--dir", "/private/tmp" });
        add({ "--dir", "/private/var" });
        add({ "--perms", "0755", "--dir", home });
        add({ "--perms", "0700", "--dir", tmpdir });
    }
    add({ "--symlink", "private/tmp", "/tmp", "--symlink", "private/var", "/var" });
    // The system's font cache, read-only: without it every program that
    // draws text reads every font file of the system before its first
    // window shows (half a second here), as a Mac never does.
    if (std::error_code ec; fs::is_directory(kFontCache, ec))
        add({ "--ro-bind", kFontCache, std::string("/private") + kFontCache });
    addVolumes(options, add);

    for (const std::string& path : options.readOnly) {
        if (!fs::exists(path))
            fail("no such path to show: " + path);
        add({ "--ro-bind", fs::absolute(path).lexically_normal().string(),
            fs::absolute(path).lexically_normal().string() });
    }
    for (const std::string& path : options.readWrite) {
        if (!fs::exists(path))
            fail("no such path to share: " + path);
        add({ "--bind", fs::absolute(path).lexically_normal().string(),
            fs::absolute(path).lexically_normal().string() });
    }

    // The display, when there is one.
    std::vector<std::pair<std::string, std::string>> env;
    if (std::getenv("DISPLAY") && fs::is_directory("/tmp/.X11-unix")) {
        add({ "--bind", "/tmp/.X11-unix", "/private/tmp/.X11-unix" });
        env.emplace_back("DISPLAY", std::getenv("DISPLAY"));
        if (const char* xauth = std::getenv("XAUTHORITY"); xauth && fs::exists(xauth)) {
            add({ "--ro-bind", xauth, "/private/tmp/.Xauthority-macbox" });
            env.emplace_back("XAUTHORITY", "/tmp/.Xauthority-macbox");
        }
    }
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (runtimeDir && wayland && fs::exists(fs::path(runtimeDir) / wayland)) {
        const std::string socket = (fs::path(runtimeDir) / wayland).string();
        add({ "--perms", "0700", "--dir", "/private/var/run-user" });
        add({ "--bind", socket, std::string("/private/var/run-user/") + wayland });
        env.emplace_back("XDG_RUNTIME_DIR", "/var/run-user");
        env.emplace_back("WAYLAND_DISPLAY", wayland);
    } else {
        // Qt wants a private runtime folder; the per-user temporary folder is
        // one (0700, the user's own).
        env.emplace_back("XDG_RUNTIME_DIR", tmpdir.substr(std::string("/private").size()));
    }

    // A user namespace of its own also for root: inside, the caller is the
    // Mac's user without privileges; a nested namespace (our sudo) can still
    // map it to root.
    add({ "--unshare-user", "--uid", std::to_string(kMacUid), "--gid", std::to_string(kMacGid) });
    // The host's own name: the window manager adds the name of a window's
    // machine to its title when it is not its own ("Brisko Support
    // (sample-mac)").
    add({ "--unshare-pid", "--unshare-ipc", "--unshare-uts", "--hostname", hostName(), "--die-with-parent" });

    // A clean environment: only what a Mac login would give, plus the
    // locale and the display.
    add({ "--clearenv" });
    env.emplace_back("HOME", home);
    env.emplace_back("USER", options.user);
    env.emplace_back("LOGNAME", options.user);
    env.emplace_back("SHELL", "/bin/bash");
    env.emplace_back("TMPDIR", tmpdir.substr(std::string("/private").size()) + "/");
    env.emplace_back("BRISKO_MACBOX", "1");
    std::string path = "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin";
    if (!standIns.empty())
        path = standIns.string() + ":" + path;
    env.emplace_back("PATH", path);
    for (const char* name : { "LANG", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE", "TERM", "QT_QPA_PLATFORM", "CI",
             "GTEST_FILTER", "GTEST_COLOR", "GTEST_SHUFFLE", "GTEST_OUTPUT" }) {
        if (const char* value = std::getenv(name))
            env.emplace_back(name, value);
    }
    for (const auto& item : options.env)
        env.push_back(item);
    for (const auto& [name, value] : env)
        add({ "--setenv", name, value });

    // Stay in the current folder when the sandbox shows it, else go home.
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    std::string chdirTo = home;
    for (const auto* list : { &options.readOnly, &options.readWrite }) {
        for (const std::string& p : *list) {
            if (!ec && isUnder(cwd, fs::absolute(p)))
                chdirTo = cwd.string();
        }
    }
    add({ "--chdir", chdirTo });

    // The options go through a descriptor, NUL-separated: only the command
    // stays on bubblewrap's command line.
    std::string optionsData;
    for (auto arg = args.begin() + 1; arg != args.end(); ++arg)
        optionsData.append(*arg).push_back('\0');
    const int optionsFd = memfd_create("macbox-options", 0);
    if (optionsFd < 0 || write(optionsFd, optionsData.data(), optionsData.size()) != ssize_t(optionsData.size())
        || lseek(optionsFd, 0, SEEK_SET) != 0)
        fail(std::string("cannot prepare the sandbox's options: ") + std::strerror(errno));
    std::vector<std::string> bwrapArgs { bwrap, "--args", std::to_string(optionsFd), "--" };
    bwrapArgs.insert(bwrapArgs.end(), options.command.begin(), options.command.end());

    std::vector<char*> argvOut;
    for (std::string& arg : bwrapArgs)
        argvOut.push_back(arg.data());
    argvOut.push_back(nullptr);
    execv(bwrap.c_str(), argvOut.data());
    fail(std::string("cannot start bwrap: ") + std::strerror(errno));
}
