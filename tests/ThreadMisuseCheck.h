#pragma once

// Turns Qt's words about an object used from a thread other than its own (a
// timer stopped or started there, a child made for a parent of another
// thread, an object moved away by a thread that does not own it) into a
// failure of the case that was running, so that such a fault fails the case
// that causes it and not, by a later crash, another one. Qt still prints the
// message. Installed by the entry point of every test program.
namespace ThreadMisuseCheck {

// Before the first case; keeps the handler that was installed before it.
void install();

// How many came while no case ran (after the last one, as the application
// object went): the entry point fails the program for them.
int countOutsideCases();

} // namespace ThreadMisuseCheck
