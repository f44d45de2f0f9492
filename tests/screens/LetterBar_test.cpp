// The word hunt's letter bar on the city HUD: the pop-up and reveal after a pickup, and a full
// word paying its gift once.
#include <gtest/gtest.h>

#include "analytics/FirebaseManager.h"
#include "city/ItemLetter.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "data/GameDataManager.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AnimCollect.h"
#include "screens/UIGroupWord.h"
#include "ScreensFixture.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"

using namespace engine;

namespace {

// Drives the word hunt's letter bar through a loaded city scene. EnterCity writes the saved word
// number and letter flags, loads the scene and finds the bar; the tests then hand letters to the
// bar and step time. Results are read back from the saved flags, the player's coins and gems, and
// the logged completion events. The saves have to be in place before the scene loads, because the
// bar acts on them as it starts. Cell, Y and Colour go through the bar pointer, so they work only
// after EnterCity.
class LetterBarTest : public testing_support::ScreensTest {
protected:
    // Enters the city on word `word` with the given positions already collected.
    void EnterCity(int word, std::vector<int> collected) {
        StartData();
        auto* fm = Vantorix::Base::Firebase::FirebaseManager::Instance();
        // A test may enter the city several times, so the start-up routine is skipped once the
        // status is Initialized.
        if (fm->Status() != Vantorix::Base::Firebase::FirebaseStatus::Initialized) {
            fm->StartRoutine(fm->DoInit());
            ASSERT_TRUE(tw.StepUntil([fm] { return fm->Status() == Vantorix::Base::Firebase::FirebaseStatus::Initialized; }, 600));
        }
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetWordNumber(word);
        // Writes just the listed positions and clears none. Entering again for another word
        // therefore relies on the finished word having set its own positions back to 0.
        for (int i : collected) PlayerPreb::SetLetterPos(i, 1.0f);
        ASSERT_TRUE(tw.LoadScene("BigCity"));
        hud = UIGamePlayManager::Instance();
        ASSERT_NE(hud, nullptr);
        bar = hud->uIGroupWord.Get();
        ASSERT_NE(bar, nullptr);
        // These frames let the bar start. The test of a word finished at scene end checks the
        // payment straight after EnterCity, with no stepping of its own.
        tw.StepFrames(3);
    }
    // Returns a reference into the shared letter data, so a change made through it is what the bar
    // sees later. An index past the last word throws.
    Word& WordAt(int i) { return GameDataManager::Instance()->letterData.words.at(static_cast<size_t>(i)); }
    ChildLetter* Cell(int i) { return bar->letters.at(static_cast<size_t>(i)).Get(); }
    float Y(int i) { return Cell(i)->rectTransform->anchoredPosition.y; }
    Color Colour(int i) { return Cell(i)->letter->color; }
    // The completions logged, and the level of the last one.
    int Completions(std::string* level = nullptr) {
        // Counts over the whole log, which keeps growing within a test. The level is overwritten
        // at each match, so the last one wins, and it stays untouched when nothing matches.
        int n = 0;
        for (const auto& e : AnalyticsSdk::Get().Events()) {
            if (e.name != "x_complete_alphabet") continue;
            ++n;
            if (level)
                for (const auto& p : e.params)
                    if (p.name == "level")
                        if (auto* s = std::get_if<std::string>(&p.value)) *level = *s;
        }
        return n;
    }

    UIGamePlayManager* hud = nullptr;
    UIGroupWord* bar = nullptr;
};

TEST_F(LetterBarTest, APickupPopsTheWordUpLetterByLetterAndHidesItAgain) {
    ASSERT_EQ(WordAt(0).letter.size(), 4u);
    // With 0 and 2 saved and 1 picked up below, three of the four letters are lit and position 3
    // stays missing.
    EnterCity(0, {0, 2});
    const int coins = data().GetUserCoin();
    bar->GetLetter(WordAt(0).letter[1]);
    EXPECT_FLOAT_EQ(PlayerPreb::GetLetterPos(1), 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Cell(i)->gameObject()->activeSelf());
    for (int i = 4; i < 8; ++i) EXPECT_FALSE(Cell(i)->gameObject()->activeSelf());
    // One cell up every 0.3 s from 0.1 s on.
    tw.StepSeconds(0.45);
    EXPECT_FLOAT_EQ(Y(0), UIGroupWord::kUpY);
    // Cell 2 starts at 0.1 + 2 * 0.3 = 0.7 s, so at 0.45 s it is still at rest. Its resting y is
    // the larger number: popping up moves a cell towards the smaller kUpY.
    EXPECT_GT(Y(2), UIGroupWord::kUpY + 1.0f);
    tw.StepSeconds(1.5);  // 1.95 s: all up
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Y(i), UIGroupWord::kUpY) << i;
        EXPECT_EQ(Colour(i), Color(1.0f, 1.0f, 1.0f, 1.0f)) << i;
    }
    EXPECT_FLOAT_EQ(Y(3), UIGroupWord::kUpY);
    // The missing letter pops up with the others but stays black at 0.4 alpha.
    EXPECT_FLOAT_EQ(Colour(3).r, 0.0f);
    EXPECT_NEAR(Colour(3).a, 0.4f, 1e-4f);
    tw.StepSeconds(0.5);  // 2.45 s: hiding
    // Hiding has two stages: the cell fades to clear while still active, then it is switched off.
    EXPECT_TRUE(Cell(0)->gameObject()->activeSelf());
    EXPECT_LT(Colour(0).a, 0.01f);
    tw.StepSeconds(0.2);  // 2.65 s: gone
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Cell(i)->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPreb::WordNumber(), 0);
    EXPECT_EQ(Completions(), 0);
    EXPECT_EQ(data().GetUserCoin(), coins);
}

// No time passes between the two GetLetter calls, so the second letter completes the word while
// the pop-up of the first is still pending. One completion must come out of the two.
TEST_F(LetterBarTest, AFullWordPaysItsGiftOnceEvenWhenItsLastTwoLettersLandInOneFrame) {
    struct Case {
        int word;
        RewardType kind;  // Car: a gift kind that pays nothing
    };
    for (Case c : {Case{0, RewardType::Coin}, Case{1, RewardType::Gem}, Case{2, RewardType::Car}}) {
        SCOPED_TRACE(c.word);
        Word& w = WordAt(c.word);
        // Changes the gift in the shared data before the city loads, to cover a kind that moves
        // neither coins nor gems.
        if (c.kind == RewardType::Car) w.gift.rewardType = RewardType::Car;
        ASSERT_EQ(w.gift.rewardType, c.kind);
        std::vector<int> collected;
        // Leaves out the last two positions: a four-letter word starts with 0 and 1 collected.
        for (int i = 0; i + 2 < static_cast<int>(w.letter.size()); ++i) collected.push_back(i);
        EnterCity(c.word, collected);
        // The event log and the balances carry over from case to case, so the checks compare with
        // values taken here.
        const int completions = Completions();
        const int coins = data().GetUserCoin(), gems = data().GetUserGem();
        const size_t n = w.letter.size();
        bar->GetLetter(w.letter[n - 2]);
        bar->GetLetter(w.letter[n - 1]);
        tw.StepSeconds(3.0);
        std::string level;
        EXPECT_EQ(Completions(&level), completions + 1);
        EXPECT_EQ(level, std::to_string(c.word));
        EXPECT_EQ(PlayerPreb::WordNumber(), c.word + 1);
        for (size_t i = 0; i < n; ++i) EXPECT_FLOAT_EQ(PlayerPreb::GetLetterPos(static_cast<int>(i)), 0.0f) << i;
        // The reward goes to the currency that matches the kind, and the other balance must not
        // move.
        EXPECT_EQ(data().GetUserCoin(), coins + (c.kind == RewardType::Coin ? w.gift.reward : 0));
        EXPECT_EQ(data().GetUserGem(), gems + (c.kind == RewardType::Gem ? w.gift.reward : 0));
        AnimCollect* card = hud->animCollect.Get();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->gameObject()->activeSelf(), c.kind != RewardType::Car);
        if (c.kind != RewardType::Car) {
            EXPECT_EQ(card->txtPrice->text(), std::to_string(w.gift.reward));
        }
        // The finished word stays on the bar; another pop-up pays nothing more.
        bar->Show();
        tw.StepSeconds(3.0);
        EXPECT_EQ(Completions(), completions + 1);
        EXPECT_EQ(PlayerPreb::WordNumber(), c.word + 1);
    }
}

TEST_F(LetterBarTest, ALetterRiddenIntoReachesTheBar) {
    EnterCity(0, {});
    ItemLetter* letter = nullptr;
    for (ItemLetter* l : FindObjectsOfType<ItemLetter>())
        if (l->letterType == WordAt(0).letter[2]) letter = l;
    ASSERT_NE(letter, nullptr);
    // Goes through the pickup's own collecting code instead of calling the bar, so the link
    // between the two is what is tested. No time is stepped: the save, the unlock and the start of
    // the pop-up happen within the call.
    letter->CollectedAction();
    EXPECT_FLOAT_EQ(PlayerPreb::GetLetterPos(2), 1.0f);
    EXPECT_TRUE(Cell(2)->unlock);
    EXPECT_TRUE(bar->popping());
}

TEST_F(LetterBarTest, AWordFinishedAsItsSceneEndedIsPaidWhenTheBarStartsAgain) {
    // Every letter collected, but the completion never ran (the city was left during the pop-up).
    const Word& w = WordAt(0);
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(w.letter.size()); ++i) all.push_back(i);
    EnterCity(0, all);
    EXPECT_EQ(PlayerPreb::WordNumber(), 1);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(LetterBarTest, PastTheLastWordTheBarStaysEmptyAndAStrayLetterIsLogged) {
    const int words = static_cast<int>(GameDataManager::Instance()->letterData.words.size());
    // A word number equal to the word count is one past the last valid index, the state after the
    // final word is finished.
    EnterCity(words, {});
    EXPECT_EQ(bar->ShownWord(), nullptr);
    // With no word shown, the letter must leave a warning and change neither the word number nor
    // the cells.
    bar->GetLetter(LetterType::Q);
    tw.StepSeconds(3.0);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "not in the shown word"));
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Cell(i)->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPreb::WordNumber(), words);
    EXPECT_EQ(Completions(), 0);
}

}  // namespace
