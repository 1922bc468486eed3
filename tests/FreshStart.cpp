#include "FreshStart.h"

#include "Core/AppNotification.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Core/LogManager.h"
#include "Core/MacOSVersion.h"
#include "Core/RememberedSetting.h"
#include "Core/ScanLocationManager.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/SpotlightAppsSearcher.h"
#include "Model/Extensions/BrowsersInfo.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/SkipListManager.h"
#include "Model/KnowledgeBase/SystemSkipList.h"
#include "Model/Leftovers/AutoSelectByDmgManager.h"
#include "Model/Leftovers/ContentTrackerManager.h"
#include "Model/Leftovers/RecommendationsManager.h"
#include "Model/Leftovers/SkipLeftoversManager.h"
#include "Model/ScriptExecution/BashTasksManager.h"
#include "Network/PromoManager.h"
#include "Network/ServerCommunication.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DistributedNotificationCenter.h"
#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/LaunchServices/LaunchServices.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QEvent>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <cstdlib>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kMacFolders[] = { "/Applications", "/Library", "/System", "/Users", "/private", "/Volumes" };

bool isReadOnlyMount(const std::string& path)
{
    struct statvfs fs { };
    return statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY);
}

// The names in the folder; a folder a test made unreadable is opened up.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir && errno == EACCES && chmod(folder.c_str(), 0700) == 0)
        dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

bool readWhole(const std::string& path, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bytes.clear();
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof(buffer))) > 0)
        bytes.append(buffer, size_t(got));
    close(fd);
    return got == 0;
}

bool writeWhole(const std::string& path, const std::string& bytes, unsigned mode)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode & 07777);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
        if (put <= 0)
            break;
        written += size_t(put);
    }
    close(fd);
    return written == bytes.size();
}

// Removes the entry and, for a folder, all inside it; a mount point keeps
// its folder (the volume stays mounted) and loses only what is inside.
void removeTree(const std::string& path, bool keepFolder)
{
    struct stat st { };
    if (lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISSOCK(st.st_mode))
        return;
    if (S_ISDIR(st.st_mode)) {
        if (isReadOnlyMount(path))
            return;
        chmod(path.c_str(), 0700);
        for (const std::string& name : namesIn(path)) {
            const std::string inner = path + "/" + name;
            struct stat innerSt { };
            removeTree(inner, lstat(inner.c_str(), &innerSt) == 0 && innerSt.st_dev != st.st_dev);
        }
        if (!keepFolder)
            rmdir(path.c_str());
        return;
    }
    unlink(path.c_str());
}

// The processes of the sandbox (its own process namespace) but this one.
std::set<int> runningProcesses()
{
    std::set<int> pids;
    for (const std::string& name : namesIn("/proc")) {
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int pid = std::stoi(name);
        if (pid != getpid() && pid != 1)
            pids.insert(pid);
    }
    return pids;
}

std::mutex& keptMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<int>& kept()
{
    static std::set<int> pids;
    return pids;
}

} // namespace

void FreshStart::OnEnvironmentsSetUpEnd(const testing::UnitTest& unitTest)
{
    // Once, before the first case: a run repeated (--gtest_repeat) sets the
    // environments up again before each round, after the last case of the
    // round before.
    if (m_taken)
        return;
    m_taken = true;
    // A process that runs one case once (as under CTest) has nothing to
    // restore.
    m_active = unitTest.test_to_run_count() > 1 || GTEST_FLAG_GET(repeat) != 1;
    if (!m_active)
        return;
    Platform::UserDefaults::standardUserDefaults().synchronize();
    for (const char* folder : kMacFolders)
        take(folder);
    m_processes = runningProcesses();
    m_locale = QLocale();
    m_animationFactor = Platform::AnimationDuration::factor();
    char folder[4096];
    if (getcwd(folder, sizeof(folder)))
        m_workingFolder = folder;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            m_environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
}

void FreshStart::OnTestStart(const testing::TestInfo&)
{
    if (!m_active)
        return;
    if (m_first) {
        m_first = false;
        return;
    }
    // What the earlier case left to the main queue runs now, while what it
    // was posted for is still there (a dialog's answer and its runner).
    if (!TestSupport::drainMainQueue(30.0))
        ADD_FAILURE() << "the main queue did not run what the earlier case left to it";
    // What it let go of later (deleteLater: a window its controller left)
    // goes now, while nothing of the next case is there to be told: a
    // review deleted so would hand drops back to the next case's program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A selection change of the earlier case is told to that case's
    // observers, not to the next case's.
    if (!Platform::RunLoop::runUntil([] { return !AppNotification::isItemSelectionChangedPendingForTesting(); }, 30.0))
        ADD_FAILURE() << "the selection change of the earlier case was never told";
    // Written first, so that nothing an earlier case left unwritten lands
    // after the folders are restored.
    LogManager::shared().waitForSavedLogs();
    forgetSharedInstances();
    // Its daemon ends as at quit, taking its folders, before the processes
    // left running are ended.
    BashTasksManager::shared()->renewSudoLauncherForTesting();
    Platform::UserDefaults::resetStandardUserDefaults();
    for (const char* folder : kMacFolders) {
        struct stat st { };
        if (lstat(folder, &st) == 0)
            removeWhatIsNew(folder, st.st_dev);
    }
    endLeftProcesses();
    putBack();
    putBackEnvironment();
    // A case that formats in another language leaves the next its own, and
    // one that ended the animations at once leaves the next their time.
    QLocale::setDefault(m_locale);
    Platform::AnimationDuration::setFactor(m_animationFactor);
    // A case that worked in a folder of its own left it with the folder.
    if (!m_workingFolder.empty() && chdir(m_workingFolder.c_str()) != 0)
        ADD_FAILURE() << "cannot go back to the working folder " << m_workingFolder;
    // What the program read once of the settings and of the system it reads
    // again, from what was just put back.
    RememberedSetting::forgetAllForTesting();
    MacOSVersion::forgetInstanceForTesting();
    // The maker's site's addresses are those of the host set for this case.
    PromoManager::forgetSharedInstanceForTesting();
    ScanLocationManager::shared().reloadForTesting();
    // The folders were made anew: what the threads knew of them is stale.
    Platform::ExaminedPlace::forgetRecentFoldersForTesting();
    Platform::LaunchServices::shared().forgetForTesting();
}

void FreshStart::forgetSharedInstances()
{
    // The lists and what their items hold first, then what they were made
    // from: the next case's first use makes each anew, as a program just
    // started does.
    AppsListManager::forgetSharedInstanceForTesting();
    SpotlightAppsSearcher::dropSearchAheadForTesting();
    ExtManager::forgetSharedManagerForTesting();
    // Made again on first use, with every browser's state unchecked.
    BrowsersInfo::setShared(nullptr);
    ContentTrackerManager::forgetSharedInstanceForTesting();
    AutoSelectByDmgManager::shared().resetForTesting();
    DependenciesTreeSeparator::forgetSharedInstanceForTesting();
    KnowledgeBase::forgetSharedInstanceForTesting();
    SkipListManager::forgetSharedForTesting();
    SkipLeftoversManager::forgetSharedForTesting();
    // The first look of a run only notes the time: with the time of an
    // earlier case's look, minutes ago in a long run, this case's first look
    // recommended at once; and its delayed look, holding that case's
    // listener, would come in a later case.
    RecommendationsManager::sharedManager().reset();
    AppDependencyItemGenerator::GetInstance().clearCache();
    SystemSkipList::shared().replaceContent(SystemSkipList::builtInPaths());
    DependenciesContainer::restartNumberingForTesting();
    AppReport::shared().clearStatusHistory();
    ServerCommunication::shared().resetForTesting();
    DiskAccessRestoreManager::GetInstance().forgetCachedValueForTesting();
    // Looks for a session bus again: the next case may name one.
    Platform::DistributedNotificationCenter::defaultCenter().forgetConnectionForTesting();
    // The bundle the process stands for, where a case named another.
    Platform::Bundle::setMainBundlePathForTesting(TestSupport::mainAppBundlePath());
}

void FreshStart::keepRunning(int pid)
{
    std::lock_guard lock(keptMutex());
    kept().insert(pid);
}

void FreshStart::endLeftProcesses() const
{
    std::set<int> left;
    {
        std::lock_guard lock(keptMutex());
        for (const int pid : runningProcesses()) {
            if (!m_processes.count(pid) && !kept().count(pid))
                left.insert(pid);
        }
    }
    for (const int pid : left)
        kill(pid, SIGKILL);
    // Gone once reaped (by us or by the sandbox's first process).
    for (const int pid : left) {
        waitpid(pid, nullptr, WNOHANG);
        for (int i = 0; i < 6000 && kill(pid, 0) == 0; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                break;
            usleep(5000);
        }
    }
}

void FreshStart::putBackEnvironment() const
{
    std::vector<std::string> added;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        if (!m_environment.count(name))
            added.push_back(name);
    }
    for (const std::string& name : added)
        unsetenv(name.c_str());
    for (const auto& [name, value] : m_environment)
        setenv(name.c_str(), value.c_str(), 1);
}

void FreshStart::take(const std::string& path)
{
    struct stat st { };
    if (lstat(path.c_str(), &st) != 0)
        return;
    Entry entry;
    entry.mode = st.st_mode;
    if (S_ISDIR(st.st_mode)) {
        m_entries[path] = entry;
        // A read-only volume or cache cannot change; it is left alone.
        if (isReadOnlyMount(path))
            return;
        for (const std::string& name : namesIn(path))
            take(path + "/" + name);
        return;
    }
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t length = readlink(path.c_str(), target, sizeof(target));
        if (length < 0)
            return;
        entry.content.assign(target, size_t(length));
    } else if (!S_ISREG(st.st_mode) || !readWhole(path, entry.content)) {
        return; // a socket or a pipe of a process: not the tests' to restore
    }
    m_entries[path] = entry;
}

void FreshStart::removeWhatIsNew(const std::string& path, unsigned long long parentDevice)
{
    struct stat st { };
    if (lstat(path.c_str(), &st) != 0)
        return;
    // A socket belongs to a process still running (the session bus of the
    // process's tests): it stays.
    if (S_ISSOCK(st.st_mode))
        return;
    const bool mountPoint = st.st_dev != parentDevice;
    const auto known = m_entries.find(path);
    if (known == m_entries.end() || (known->second.mode & S_IFMT) != (st.st_mode & S_IFMT)) {
        removeTree(path, mountPoint);
        return;
    }
    if (!S_ISDIR(st.st_mode) || isReadOnlyMount(path))
        return;
    chmod(path.c_str(), 0700);
    for (const std::string& name : namesIn(path))
        removeWhatIsNew(path + "/" + name, st.st_dev);
}

void FreshStart::putBack()
{
    // Folders come before their entries in the map's order; their own modes
    // are set last, once their entries are back.
    std::vector<const std::pair<const std::string, Entry>*> folders;
    for (const auto& item : m_entries) {
        const std::string& path = item.first;
        const Entry& entry = item.second;
        if (S_ISDIR(entry.mode)) {
            mkdir(path.c_str(), 0700);
            folders.push_back(&item);
        } else if (S_ISLNK(entry.mode)) {
            char target[4096];
            const ssize_t length = readlink(path.c_str(), target, sizeof(target));
            if (length < 0 || std::string(target, size_t(length)) != entry.content) {
                unlink(path.c_str());
                if (symlink(entry.content.c_str(), path.c_str()) != 0)
                    ADD_FAILURE() << "cannot put back the link " << path;
            }
        } else {
            std::string now;
            if (!readWhole(path, now) || now != entry.content) {
                chmod(path.c_str(), 0600);
                if (!writeWhole(path, entry.content, entry.mode))
                    ADD_FAILURE() << "cannot put back " << path;
            }
            chmod(path.c_str(), entry.mode & 07777);
        }
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        chmod((*it)->first.c_str(), (*it)->second.mode & 07777);
}
