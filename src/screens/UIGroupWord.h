#pragma once
// The word hunt's letter bar on the city HUD: a row of letter cells that pops up after each
// letter pickup, reveals the word letter by letter (collected in white, missing as dark
// silhouettes) and hides again; a complete word pays its gift once and the next word is due.
#include <array>
#include <cstdint>
#include <vector>

#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"

namespace engine {
class RectTransform;
}
struct Word;

class ChildLetter : public engine::Component {
public:
    LetterType letterType = LetterType::A;
    engine::Ref<engine::Image> letter;
    engine::Ref<engine::RectTransform> rectTransform;
    bool unlock = false;

    void Init(LetterType type, const engine::Sprite& picture, bool collected);
    void KillTweens();
};

class UIGroupWord : public engine::Component {
public:
    static constexpr float kRestY = -50.0f, kUpY = -80.0f;

    std::vector<engine::Ref<ChildLetter>> letters;
    std::array<engine::Sprite, 26> imgLetters;
    int count = 0;
    // Distance between the centres of two cells; the word is centred in the bar.
    float cellSpacing = 100.0f;

    void Init();
    void GetLetter(LetterType letter);
    void Show();
    void PlayAnim();

    // The word the bar shows (the current word when it started), or null.
    const Word* ShownWord() const;
    bool popping() const { return show_.IsRunning(); }

    void OnDestroy() override;

private:
    engine::Routine ShowSequence();
    // Pays the shown word's gift and moves on to the next word, once per word.
    void CompleteIfDone();
    int Collected() const;
    void KillCellTweens();

    engine::RoutineHandle show_;
    int word_ = -1;
    int length_ = 0;
    // A new pop-up drops the reveal chain of the one before it.
    uint64_t generation_ = 0;
};
