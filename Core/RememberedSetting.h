#pragma once

// A setting whose stored value the program keeps in memory once read (a
// cached value of the standard user defaults). Every one is listed while it
// lives, so that a test that runs many cases in one process can have each
// case read the settings from the store again, as a program just started
// does.
class RememberedSetting {
public:
    RememberedSetting();
    virtual ~RememberedSetting();
    RememberedSetting(const RememberedSetting&) = delete;
    RememberedSetting& operator=(const RememberedSetting&) = delete;

    // Every living setting forgets what it read: its next read goes to the
    // store.
    static void forgetAllForTesting();

protected:
    virtual void forgetStoredValue() = 0;
};
