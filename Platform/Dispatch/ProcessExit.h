#pragma once

namespace Platform {

// Ends the process with the given status once the application object is
// gone, without running the destructors of statics. Queue and pool threads
// are detached and may still be inside a block (a scan, a size calculation)
// when the program ends; destroying the shared instances under them would
// crash the last moment of an otherwise orderly quit. Standard streams are
// flushed first; everything that must reach the disk is written before
// (saved logs are waited for when the application object goes).
[[noreturn]] void exitProcess(int status);

} // namespace Platform
