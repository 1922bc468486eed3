#pragma once

#include <cstdint>

// The answer of the close-before-removal question.
enum class PreremovalCloseAlertResponse : uint32_t {
    PreremovalCloseAlertResponseProceed = 0, // nothing had to be asked
    PreremovalCloseAlertResponseTerminate = 1, // the user chose "Terminate"
    PreremovalCloseAlertResponseCancel = 2, // the user chose "Cancel"
    PreremovalCloseAlertResponseContinue = 3, // the user closed them and is asked again
};
