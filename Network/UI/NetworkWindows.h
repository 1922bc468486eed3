#pragma once

// Connects the windows of the maker's pages and the consent dialog to the
// model, which cannot reach windows itself: the automatic news display and
// its postponement, the tools-suite page at the start of a scan and the
// question for consent. Start-up calls it before the promotion manager is
// first made.
class NetworkWindows {
public:
    static void install();
    // Connects nothing again, as before start-up's install: for tests that
    // run many cases in one process, where a case that installed the
    // windows would otherwise have the next case's removal ask for consent.
    static void uninstallForTesting();
};
