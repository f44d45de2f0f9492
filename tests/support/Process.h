#pragma once
// Runs a shell command the way the tests that start the executable need: stdout and stderr
// merged, and the exit status (-1 when it did not exit normally).
#include <string>
#include <vector>

namespace testing_support {

struct CommandResult {
    int exitCode = -1;
    std::string output;
};

CommandResult RunCommand(const std::string& command);

// The game executable with arguments; `env` is prepended as VAR=value pairs. The caller's
// MOTOMETRO_DATA_DIR is removed so a run never touches a developer's data.
CommandResult RunGame(const std::string& args, const std::string& env = "");

// The executables a build-independence test runs: this build's, then the release build's when
// MOTOMETRO_RELEASE_BINARY names it (tools/test builds it), so a test can check that the build
// players use rides as this one does.
std::vector<std::string> GameBinaries();
// RunGame with another executable of the game.
CommandResult RunGameWith(const std::string& binary, const std::string& args, const std::string& env = "");

}  // namespace testing_support
