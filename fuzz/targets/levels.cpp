// A mission level file (data/levels/<type>.json): its shape and the validator, as start-up
// reads it. The first byte picks the type. A file that passes holds what the level builder
// counts on.
#include "FuzzSupport.h"
#include "content/MissionLevels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    fuzz_support::Bytes in(data, size);
    const MissionType type = kLevelMissionTypes[in.U8() % kLevelMissionTypes.size()];
    const std::string text = in.Rest();
    std::vector<LevelIssue> issues;
    auto file = CheckMissionLevelsText(text, type, nullptr, issues);
    if (file.has_value() != issues.empty()) __builtin_trap();  // refused exactly when something is wrong
    if (file) {
        if (file->type != type || static_cast<int>(file->levels.size()) < MissionLevelCount(type)) __builtin_trap();
        for (size_t i = 0; i < file->levels.size(); ++i) {
            const MissionLevel& l = file->levels[i];
            if (l.id != static_cast<int>(i) || !l.start) __builtin_trap();
            if (type != MissionType::RopeBank && !l.end) __builtin_trap();
            if (type == MissionType::Rada && l.checkpoints.empty()) __builtin_trap();
            if (type == MissionType::ZigZag && l.gates.empty()) __builtin_trap();
            if (type == MissionType::RopeBank && l.police.empty()) __builtin_trap();
            if ((type == MissionType::MegaRamp || type == MissionType::ZigZag) && !l.intro) __builtin_trap();
            for (const LevelGate& g : l.gates)
                if (!(g.width >= 2.0f && g.width <= 60.0f)) __builtin_trap();
        }
    }
    for (auto& i : issues)
        if (i.item.empty() || i.reason.empty()) __builtin_trap();  // every refusal names the item and why
    return 0;
}
