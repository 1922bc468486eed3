// The completion file the privileged launcher's wrapper leaves for each
// task: the output of the task's script (other programs' text among it),
// then the wrapper's status line. Any bytes give an answer; whatever the
// script printed, the status line after it is the one read.
// libFuzzer: -max_len=4096

#include "FuzzSupport.h"

#include "Model/ScriptExecution/BashSudoLauncher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    static const QString path = QStringLiteral("/private/tmp/fuzz-completion/completion.msgtoc");
    const QByteArray output = FuzzSupport::bytes(data, size);
    FuzzSupport::replaceFile(path, output);
    (void)BashSudoLauncher::resultOfCompletionFile(path);

    // As the wrapper ends the file: the script's status, or "missing" when
    // there was no script to run.
    for (const int status : { 0, 1, 127 }) {
        FuzzSupport::replaceFile(path, output + "\nbrisko-exit-status " + QByteArray::number(status) + '\n');
        const BashTaskExecutionResult result = BashSudoLauncher::resultOfCompletionFile(path);
        FUZZ_CHECK(result.taskPerformed && !result.timedOut);
        FUZZ_CHECK(result.errors.has_value() == (status != 0));
        FUZZ_CHECK(status == 0 || (result.errors->size() == 1 && result.errors->first().code() == status));
    }
    FuzzSupport::replaceFile(path, output + "\nbrisko-exit-status missing\n");
    FUZZ_CHECK(!BashSudoLauncher::resultOfCompletionFile(path).taskPerformed);
    return 0;
}
