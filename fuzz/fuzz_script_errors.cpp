// The error records a task's script leaves in its output file (the output
// of the commands it ran, other programs' text among them): any bytes give
// the valid records, within the bounds the reader sets, or none. The
// marker is the run's ("M" in the seeds), so records the input forges
// without it are no records.
// libFuzzer: -max_len=65536 -dict=fuzz/script_errors.dict

#include "FuzzSupport.h"

#include "Model/ScriptExecution/BashTaskExecutionResult.h"
#include "Model/ScriptExecution/ErrorRecordReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString path = QStringLiteral("/private/tmp/fuzz-task/output");
    FuzzSupport::replaceFile(path, FuzzSupport::bytes(data, size));
    QByteArray end;
    const auto errors = BashTaskExecutionResult::errorsFromOutputFile(path, "M", &end);
    FUZZ_CHECK(end.size() == qsizetype(std::min<size_t>(size, BashTaskExecutionResult::kKeptOutputSize)));
    // Read in one piece or byte by byte, the output gives the same records.
    ErrorRecordReader bytewise("M");
    for (size_t i = 0; i < size; ++i)
        bytewise.feed(reinterpret_cast<const char*>(data) + i, 1);
    FUZZ_CHECK(bytewise.finish() == errors);
    if (errors) {
        FUZZ_CHECK(!errors->isEmpty() && errors->size() <= ErrorRecordReader::kMaxRecords);
        for (const Platform::Error& error : *errors)
            FUZZ_CHECK(error.localizedDescription().size() <= ErrorRecordReader::kMaxMessageLength);
    }
    return 0;
}
