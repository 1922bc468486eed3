/*
 * Flushes the open C output streams, then ends the process at once.
 */
#include "Platform/Dispatch/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

namespace Platform {

void exitProcess(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace Platform
