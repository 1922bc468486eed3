#pragma once

// Shows the close-applications alert of a removal: the coloured alert with
// its buttons, the accessory listing the applications, as a sheet on the
// removal's window. install() registers it with the removal's close
// manager; the application does so when it starts.
class PreremovalCloseAlertPresenter {
public:
    static void install();
};
