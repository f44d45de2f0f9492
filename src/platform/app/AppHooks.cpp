/*
 * Keeps one process-wide registry that subsystems append to and callers read back as live lists,
 * in the order of adding. Nothing stored is run here. Adding to a list while walking it can
 * invalidate the walk.
 */
#include "platform/app/AppHooks.h"

namespace engine {
namespace {
struct Registry {
    std::vector<AppOption> options;
    std::vector<SummaryField> fields;
    std::vector<std::function<std::string()>> hashSources;
    std::vector<std::function<void()>> startup;
    int exitCode = 0;
    std::string exitReason;
};
// Built on the first call, so static initialisers in other files can register whatever order they
// run in.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

void AppHooks::AddOption(AppOption option) { R().options.push_back(std::move(option)); }
const std::vector<AppOption>& AppHooks::Options() { return R().options; }
void AppHooks::AddSummaryField(std::string key, std::function<std::string()> value) {
    R().fields.push_back({std::move(key), std::move(value)});
}
const std::vector<SummaryField>& AppHooks::SummaryFields() { return R().fields; }
void AppHooks::AddStateHashSource(std::function<std::string()> source) { R().hashSources.push_back(std::move(source)); }
const std::vector<std::function<std::string()>>& AppHooks::StateHashSources() { return R().hashSources; }
void AppHooks::AddStartupStep(std::function<void()> step) { R().startup.push_back(std::move(step)); }
const std::vector<std::function<void()>>& AppHooks::StartupSteps() { return R().startup; }
void AppHooks::RequestExit(int code, std::string reason) {
    // Zero means no request yet, so a non-zero code locks out later ones: after 3, a request for 5
    // changes neither code nor reason.
    if (R().exitCode != 0) return;
    R().exitCode = code;
    R().exitReason = std::move(reason);
}
int AppHooks::requestedExitCode() { return R().exitCode; }
const std::string& AppHooks::exitReason() { return R().exitReason; }

}  // namespace engine
