// The stored download of the knowledge base and the signature kept beside
// it, which any program of the user's can rewrite: the input up to its first
// line feed is the signature file, the rest the copy. Nothing but the maker's
// signature of the exact copy may pass, and no such signature can be made
// here, so every input must be refused.
// libFuzzer: -max_len=4096

#include "FuzzSupport.h"

#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    // The reader takes the copy's path as given; the program's own folder
    // needs a main bundle, which this process has not.
    static const QString path
        = QDir::tempPath() + QStringLiteral("/fuzz/") + NSUserDefaultsKnowledgeBase::kKnowledgeBaseFileName;
    const QByteArray input = FuzzSupport::bytes(data, size);
    const qsizetype split = input.indexOf('\n');
    FuzzSupport::replaceFile(NSUserDefaultsKnowledgeBase::signaturePathForCopy(path), input.left(split));
    FuzzSupport::replaceFile(path, split < 0 ? QByteArray() : input.mid(split + 1));
    FUZZ_CHECK(!NSUserDefaultsKnowledgeBase::readVerifiedDownloadedCopy(path));
    return 0;
}
