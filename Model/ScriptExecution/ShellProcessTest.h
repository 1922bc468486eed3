#pragma once

#include <QString>

// The shell function "brisko_isStillRunning PID START" shared by the
// scripts that must know whether a process still runs: true while
// /proc/PID/stat shows that start time (field 22, counted after the command
// name, which may hold blanks, parentheses and line breaks: the whole file
// is read) and the process has not ended; so a pid taken over by a later
// process is never mistaken for it.
// It uses only bash itself, no other program.
class ShellProcessTest {
public:
    static QString functionText();
};
