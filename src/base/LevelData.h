#pragma once
// The framework's level-progress template: progress towards the next level, capped levels.
#include <cstdint>

class LevelData {
public:
    static constexpr const char* kGdType = "LevelData";
    static constexpr std::uint32_t kGdVersion = 1;

    float _process = 0.0f;
    int _level = 1;
    int levelMax = 10;
    int processBase = 1000;
    int processStep = 0;
    float processScale = 1.0f;

    float process() const { return _process; }
    void process(float v) {
        if (v != _process) _process = v;
    }
    int level() const { return _level < levelMax ? _level : levelMax; }
    float processComplete() const;
    // 0 while a level needs no progress at all (a curve without a denominator).
    float currentProcessPercent() const;
    bool isLevelUp() const { return currentProcessPercent() >= 1.0f; }
    void LevelUp();

    template <class A>
    void GdFields(A& a) {
        a.Field("_process", _process);
        a.Field("_level", _level);
        a.Field("levelMax", levelMax);
        a.Field("processBase", processBase);
        a.Field("processStep", processStep);
        a.Field("processScale", processScale);
    }
};
