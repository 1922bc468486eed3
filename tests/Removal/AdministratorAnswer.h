#pragma once

// The removal road runs administrator scripts (the unlock of locked files,
// the knowledge base's privileged scripts) through the sudo stand-in, whose
// prompt would otherwise wait for a person. The torture benchmark plays an
// administrator who types the right password (the tests have the script
// tests' prompt environment, which needs GoogleTest).
namespace RemovalTest {

// Sets the sandbox's administrator password and has every prompt answer
// it; false when the password could not be stored.
bool acceptAdministratorPrompts();

} // namespace RemovalTest
