/*
 * Fills the cells from the current word and its saved letter marks, plays the pop-up and pays a
 * finished word. Init must run first, because it sets word_ and length_, which bound the loops
 * that reveal, count and hide the cells. GetLetter saves a mark and calls Show, which starts
 * ShowSequence; that coroutine starts PlayAnim, which goes from cell to cell through tween
 * callbacks until generation_ changes. CompleteIfDone is reached from Init, from Show when the bar
 * is inactive, and from the end of the sequence.
 */
#include "screens/UIGroupWord.h"

#include <string>

#include "base/ColorExtend.h"
#include "city/UIGamePlayManager.h"
#include "data/Claim.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"
#include "screens/AnimCollect.h"
#include "screens/Counters.h"

using engine::RectTransform;

namespace {
const std::vector<Word>* Words() {
    return GameDataManager::HasInstance() ? &GameDataManager::Instance()->letterData.words : nullptr;
}
// The saved number runs one past the list once the last word is paid: with 10 words it goes from 9
// to 10, and 10 is out of range.
bool WordNumberInRange() {
    const auto* words = Words();
    const int n = PlayerPreb::WordNumber();
    return words && n >= 0 && n < static_cast<int>(words->size());
}
}  // namespace

// ---- one cell ------------------------------------------------------------------------------

void ChildLetter::Init(LetterType type, const engine::Sprite& picture, bool collected) {
    if (RectTransform* rt = rectTransform.Get()) rt->anchoredPosition.y = UIGroupWord::kRestY;
    unlock = collected;
    letterType = type;
    if (engine::Image* img = letter.Get()) {
        img->color = engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
        img->SetSprite(picture);
    }
}

// Resets the scale because a punch stopped halfway would leave the cell at a size other than 1.
// Position and alpha stay where the tween left them; Show and ShowSequence take them on from
// there.
void ChildLetter::KillTweens() {
    if (RectTransform* rt = rectTransform.Get()) {
        engine::Tweens::Kill(engine::TweenTargetOf(rt));
        rt->gameObject()->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (engine::Image* img = letter.Get()) engine::Tweens::Kill(img);
}

// ---- the bar -------------------------------------------------------------------------------

const Word* UIGroupWord::ShownWord() const {
    const auto* words = Words();
    if (!words || word_ < 0 || word_ >= static_cast<int>(words->size())) return nullptr;
    return &(*words)[static_cast<size_t>(word_)];
}

void UIGroupWord::Init() {
    // Cleared first so that an early return leaves an empty bar: with length_ at 0 the cell loops
    // do nothing, and ShownWord gives null.
    word_ = -1;
    length_ = 0;
    if (!WordNumberInRange()) return;  // every word is done
    const int number = PlayerPreb::WordNumber();
    const Word& w = (*Words())[static_cast<size_t>(number)];
    const size_t n = std::min(w.letter.size(), letters.size());
    if (w.letter.size() > letters.size())
        engine::Debug::LogWarning("UIGroupWord: word " + std::to_string(number) + " has " +
                                  std::to_string(w.letter.size()) + " letters, the bar " +
                                  std::to_string(letters.size()) + " cells");
    for (size_t i = 0; i < n; ++i) {
        ChildLetter* cell = letters[i].Get();
        if (!cell) continue;
        const LetterType l = w.letter[i];
        const auto pic = static_cast<size_t>(l);
        // The letter's enum value is the index of its picture; a value past the end of the array
        // gives an empty sprite. A saved position of 1 marks the letter as collected.
        cell->Init(l, pic < imgLetters.size() ? imgLetters[pic] : engine::Sprite{},
                   PlayerPreb::GetLetterPos(static_cast<int>(i)) == 1.0f);
        // Centres the row on x = 0: with 4 letters and a spacing of 100 the cells stand at -150,
        // -50, 50 and 150.
        if (RectTransform* rt = cell->rectTransform.Get())
            rt->anchoredPosition.x = (static_cast<float>(i) - (static_cast<float>(n) - 1.0f) * 0.5f) * cellSpacing;
    }
    word_ = number;
    length_ = static_cast<int>(n);
    // A word whose last letter was picked up just before its scene ended is paid now.
    CompleteIfDone();
}

void UIGroupWord::GetLetter(LetterType picked) {
    for (int i = 0; i < length_; ++i) {
        ChildLetter* cell = letters[static_cast<size_t>(i)].Get();
        if (!cell || cell->letterType != picked) continue;
        // Saved before the animation, so a pickup still counts when the scene ends during the
        // pop-up; the next Init reads the mark back.
        PlayerPreb::SetLetterPos(i, 1.0f);
        cell->unlock = true;
        Show();
        return;
    }
    engine::Debug::LogWarning("UIGroupWord: letter " + game_types::Name(picked) + " is not in the shown word");
}

void UIGroupWord::Show() {
    if (!gameObject()->activeInHierarchy()) {
        CompleteIfDone();
        return;
    }
    // A pickup while the bar is up starts the pop-up again: one sequence, one completion.
    ++generation_;
    // Old tweens must stop before the cells are reset, or they would go on writing over the
    // positions and alphas set below.
    KillCellTweens();
    StopRoutine(show_);
    for (int i = 0; i < length_; ++i) {
        ChildLetter* cell = letters[static_cast<size_t>(i)].Get();
        if (!cell) continue;
        if (RectTransform* rt = cell->rectTransform.Get()) rt->anchoredPosition.y = kRestY;
        cell->gameObject()->SetActive(true);
        if (engine::Image* img = cell->letter.Get()) ColorExtend::SetAlpha(img, 0.0f);
    }
    count = 0;
    show_ = StartRoutine(ShowSequence());
}

engine::Routine UIGroupWord::ShowSequence() {
    co_await engine::WaitSeconds{0.1f};
    PlayAnim();
    co_await engine::WaitSeconds{2.0f};
    // The reveal of a long word may still be running: it ends where the hiding begins.
    ++generation_;
    KillCellTweens();
    for (int i = 0; i < length_; ++i) {
        ChildLetter* cell = letters[static_cast<size_t>(i)].Get();
        if (!cell) continue;
        if (engine::Image* img = cell->letter.Get()) engine::DOFade(img, 0.0f, 0.2f)->SetUnscaled();
        if (RectTransform* rt = cell->rectTransform.Get())
            engine::DOAnchorPosY(rt, kRestY, 0.3f)->SetEase(engine::Ease::OutBack).SetUnscaled();
    }
    // Leaves time for the 0.2 s fade and the 0.3 s move to end before the cells are switched off.
    co_await engine::WaitSeconds{0.5f};
    for (int i = 0; i < length_; ++i)
        if (ChildLetter* cell = letters[static_cast<size_t>(i)].Get()) cell->gameObject()->SetActive(false);
    count = 0;
    show_.Clear();
    CompleteIfDone();
}

// Reveals the cell at count; when its move ends, count goes up and this runs again, so the cells
// follow each other about 0.3 s apart. In the 2 s that ShowSequence allows, six moves finish by
// about 1.8 s and a seventh is cut off.
void UIGroupWord::PlayAnim() {
    if (!WordNumberInRange() || count >= length_) return;
    ChildLetter* cell = letters[static_cast<size_t>(count)].Get();
    RectTransform* rt = cell ? cell->rectTransform.Get() : nullptr;
    engine::Image* img = cell ? cell->letter.Get() : nullptr;
    if (!rt || !img) {
        // A cell without its parts is skipped at once, as no tween would come back to carry the
        // chain on.
        ++count;
        PlayAnim();
        return;
    }
    const uint64_t generation = generation_;
    engine::Ref<UIGroupWord> self(this);
    auto next = [self, generation] {
        UIGroupWord* bar = self.Get();
        // A callback from an older pop-up holds an older number and stops here, so it cannot raise
        // count for the new one.
        if (!bar || bar->generation_ != generation) return;
        ++bar->count;
        bar->PlayAnim();
    };
    if (cell->unlock) {
        engine::Ref<RectTransform> rtRef(rt);
        engine::DOAnchorPosY(rt, kUpY, 0.3f)->SetEase(engine::Ease::OutBack).SetUnscaled().OnComplete([rtRef, next] {
            if (RectTransform* r = rtRef.Get())
                engine::DOPunchScale(r->gameObject()->transform(), {0.1f, 0.1f, 0.1f}, 0.3f, 1, 1.0f)->SetUnscaled();
            next();
        });
        engine::DOFade(img, 1.0f, 0.2f)->SetUnscaled();
        img->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    } else {
        engine::DOFade(img, 0.4f, 0.2f)->SetUnscaled();
        engine::DOAnchorPosY(rt, kUpY, 0.3f)->SetEase(engine::Ease::OutBack).SetUnscaled().OnComplete(next);
    }
}

int UIGroupWord::Collected() const {
    int n = 0;
    for (int i = 0; i < length_; ++i)
        if (const ChildLetter* cell = letters[static_cast<size_t>(i)].Get(); cell && cell->unlock) ++n;
    return n;
}

void UIGroupWord::CompleteIfDone() {
    // Only the word the bar was filled with, and only while it is still the current one: a
    // second completion of the same word would pay twice and skip a word.
    const Word* w = ShownWord();
    if (!w || word_ != PlayerPreb::WordNumber() || Collected() < static_cast<int>(w->letter.size())) return;
    const int amount = w->gift.reward;
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    AnimCollect* card = hud ? hud->animCollect.Get() : nullptr;
    auto* data = UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr;
    const int word = word_;
    Claim::Commit([&] {
        if (w->gift.rewardType == RewardType::Gem) {
            if (card) card->Init(RewardType::Gem, amount);
            if (data) data->SetUserGem(amount);
        } else if (w->gift.rewardType == RewardType::Coin) {
            if (card) card->Init(RewardType::Coin, amount);
            if (data) data->SetUserCoin(amount);
        }
        // Marks are stored by position, not by word, so they are cleared before the number moves
        // on; otherwise the next word would start with letters already collected.
        for (size_t i = 0; i < w->letter.size(); ++i) PlayerPreb::SetLetterPos(static_cast<int>(i), 0.0f);
        // From here word_ no longer equals the saved number, so a further call returns at the
        // guard above.
        PlayerPreb::SetWordNumber(word + 1);
    });
    Counters::Log("x_complete_alphabet", EventParameters{{"level", std::to_string(word)}});
}

void UIGroupWord::KillCellTweens() {
    for (auto& c : letters)
        if (ChildLetter* cell = c.Get()) cell->KillTweens();
}

void UIGroupWord::OnDestroy() { KillCellTweens(); }
