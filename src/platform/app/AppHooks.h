#pragma once
// Extension points of the executable: subsystems add command-line options, summary fields and
// start-up steps here instead of editing main.
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct AppOption {
    std::string name;      // "--input"
    std::string argument;  // "FILE", empty for a flag
    std::string help;
    // Called with the argument (empty for a flag); false rejects the value.
    std::function<bool(const std::string&)> apply;
    // A scripted run: a window steps time at the fixed rate unless --fixed-fps says otherwise.
    bool impliesFixedStep = false;
};

struct SummaryField {
    std::string key;
    std::function<std::string()> value;
};

class AppHooks {
public:
    static void AddOption(AppOption option);
    static const std::vector<AppOption>& Options();
    // Printed on the headless summary line after the built-in fields, in registration order.
    static void AddSummaryField(std::string key, std::function<std::string()> value);
    static const std::vector<SummaryField>& SummaryFields();
    // Extra text hashed into state_hash.
    static void AddStateHashSource(std::function<std::string()> source);
    static const std::vector<std::function<std::string()>>& StateHashSources();
    // Run after the world and storage exist, before the first scene loads.
    static void AddStartupStep(std::function<void()> step);
    static const std::vector<std::function<void()>>& StartupSteps();
    // Ends the run after this frame with an exit code and a reason printed to stderr (a
    // scripted input that cannot be carried out). The first request wins.
    static void RequestExit(int code, std::string reason);
    static int requestedExitCode();
    static const std::string& exitReason();
};

}  // namespace engine
