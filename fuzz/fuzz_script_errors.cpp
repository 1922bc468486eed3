// The error records a task's script leaves in its output file (the output
// of the commands it ran, other programs' text among them): any bytes give
// the valid records, within the bounds the reader sets, or none.
// libFuzzer: -max_len=65536 -dict=fuzz/script_errors.dict

#include "FuzzSupport.h"

#include "Model/ScriptExecution/BashTaskExecutionResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString path = QStringLiteral("/private/tmp/fuzz-task/output");
    FuzzSupport::replaceFile(path, FuzzSupport::bytes(data, size));
    const auto errors = BashTaskExecutionResult::errorsFromOutputFile(path);
    if (errors) {
        FUZZ_CHECK(!errors->isEmpty() && errors->size() <= BashTaskExecutionResult::kMaxRecords);
        for (const Platform::Error& error : *errors)
            FUZZ_CHECK(error.localizedDescription().size() <= BashTaskExecutionResult::kMaxMessageLength);
    }
    return 0;
}
