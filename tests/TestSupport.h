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

} // namespace TestSupport
