#pragma once

#include <QString>

// What every test process needs besides GoogleTest itself.
namespace TestSupport {

// True inside a macbox sandbox: the launcher marks the environment and the
// Mac folders exist.
bool isInsideSandbox();

// Makes the built Brisko.app the main bundle of the test process, so that
// settings, resources and the Application Support folder are those of the
// program under test.
void prepareProcess(const char* appDir);

// The built Brisko.app.
QString mainAppBundlePath();

// Runs the main queue until every block posted to it before the call has run
// (they run in order); answers whether that happened within the time, which
// is only a bound for a machine that hangs.
bool drainMainQueue(double timeoutSeconds = 60);

// Runs the main queue until every block queued on the concurrent queues
// before the call has ended: each thread of their shared pool has taken a
// block queued after them (the pool takes its blocks in order, and none of
// its threads is left to run an earlier one). Blocks those queued later may
// still be waiting. Answers whether that happened within the time, which is
// only a bound for a machine that hangs.
bool drainConcurrentPool(double timeoutSeconds = 60);

// Runs the main queue until a timer of the given delay, started now, has
// fired. A program's timer started before the call with at most half that
// delay has fired by then too, however late the loop got its turn: the
// loop's timers fire in the order they fall due (the half leaves room for a
// coarse timer's slack). Answers whether that happened within the time,
// which is only a bound for a machine that hangs.
bool runPastDelay(double seconds, double timeoutSeconds = 60);

// The running test case's name ("Suite Name", without a slash), for a folder
// or a bundle of its own: what the program keeps of a path for the rest of
// its run (a strings table, the facts of a folder) then never meets what
// another case of the same process laid out at that path.
QString currentTestName();

} // namespace TestSupport
