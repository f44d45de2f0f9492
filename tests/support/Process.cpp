/*
 * Builds shell command lines for the game and runs them through one popen call that collects
 * output and exit status.
 */
#include "support/Process.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace testing_support {

CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    // Reached only after the output has been read to its end, so a talkative child cannot stall on
    // a full pipe while this waits for it.
    int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

CommandResult RunGame(const std::string& args, const std::string& env) {
    return RunGameWith(MOTOMETRO_BINARY, args, env);
}

CommandResult RunGameWith(const std::string& binary, const std::string& args, const std::string& env) {
    // `env` handles -u before the assignments, so a MOTOMETRO_DATA_DIR passed in `env` still
    // reaches the game.
    return RunCommand("env -u MOTOMETRO_DATA_DIR " + env + " " + binary + " " + args);
}

std::vector<std::string> GameBinaries() {
    std::vector<std::string> out{MOTOMETRO_BINARY};
    // Named but missing is a broken set-up, not a reason to skip: the run then fails loudly.
    if (const char* release = std::getenv("MOTOMETRO_RELEASE_BINARY"); release && *release) out.emplace_back(release);
    return out;
}

}  // namespace testing_support
