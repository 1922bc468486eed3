// A downloaded page bundle (zip) as the unpacker sees it: any bytes unpack
// into the version folder only, as plain folders and files that are not
// executable, or are refused.
// seeds: fuzz/corpus/page_archive

#include "FuzzSupport.h"

#include "Network/PageBundleArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <sys/stat.h>

// Each input is written as an archive into a freshly emptied tree, unpacked there under small
// limits, and the whole tree is then walked from two levels above the target folder. The
// unpacker's answer is ignored, so the checks hold for refused and partly unpacked input alike.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString root = QDir::tempPath() + QStringLiteral("/fuzz_page_archive");
    const QString folder = root + QStringLiteral("/parent/News2_v1");
    // Files left by the previous input would otherwise be counted in this one's total.
    QDir(root).removeRecursively();
    QDir().mkpath(folder);
    const QString archive = folder + QStringLiteral("/tmp_download_v1");
    FuzzSupport::replaceFile(archive, FuzzSupport::bytes(data, size));

    PageBundleArchive::Limits limits;
    limits.maxEntries = 64;
    limits.maxTotalBytes = 1 << 20;
    (void)PageBundleArchive::unpackArchive(archive, folder, QStringLiteral("tmp_download_v1"), limits);

    // Hidden and System also list dot files, broken links and FIFOs, which the walk would
    // otherwise pass over unchecked.
    QDirIterator everything(
        root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    qint64 total = 0;
    while (everything.hasNext()) {
        const QString path = everything.next();
        if (path == root + QStringLiteral("/parent") || path == folder)
            continue;
        FUZZ_CHECK(path.startsWith(folder + QLatin1Char('/')));
        struct stat info { };
        // lstat describes a link itself, not its target, so a link fails the next check.
        FUZZ_CHECK(::lstat(QFile::encodeName(path).constData(), &info) == 0);
        FUZZ_CHECK(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
        if (S_ISREG(info.st_mode) && path != archive) {
            // 07111 covers the three execute bits plus set-user-ID, set-group-ID and sticky.
            FUZZ_CHECK((info.st_mode & 07111) == 0);
            total += info.st_size;
        }
    }
    FUZZ_CHECK(total <= limits.maxTotalBytes);
    return 0;
}
