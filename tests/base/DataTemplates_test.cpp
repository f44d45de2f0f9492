// The framework's data templates: property fallbacks, the level and upgrade curves (with their
// zero denominators), the item trial (with dates that do not parse) and the item list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/DataRecords.h"
#include "base/FileData.h"
#include "base/GameConfigBase.h"
#include "base/ItemDatas.h"
#include "base/LevelData.h"
#include "base/UpgradeItem.h"
#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Runs the GameConfigBase getters and setters through a table. Each row stores a raw value
// directly in the field, then checks what the getter answers and what the field holds afterwards.
TEST(DataTemplatesTest, GameConfigPropertiesReplaceOutOfRangeValues) {
    struct Case {
        const char* name;
        std::function<void(GameConfigBase&)> store;
        std::function<double(GameConfigBase&)> read;
        std::function<double(GameConfigBase&)> stored;
        double expected;
    };
    // NaN has its own row because it compares false with everything, so a plain "not above zero"
    // test would let it through. Zero is no general error either: reviceCountMax keeps it, while
    // rewardLevel answers 10 instead.
    const Case cases[] = {
        {"rewardLevel 0", [](auto& c) { c._rewardLevel = 0; }, [](auto& c) { return c.rewardLevel(); },
         [](auto& c) { return c._rewardLevel; }, 10},
        {"rewardLevel 50", [](auto&) {}, [](auto& c) { return c.rewardLevel(); }, [](auto& c) { return c._rewardLevel; }, 50},
        {"rewardByAd -3", [](auto& c) { c._rewardByAd = -3; }, [](auto& c) { return c.rewardByAd(); },
         [](auto& c) { return c._rewardByAd; }, 100},
        {"rewardLevelScale 0", [](auto& c) { c._rewardLevelScale = 0; }, [](auto& c) { return c.rewardLevelScale(); },
         [](auto& c) { return c._rewardLevelScale; }, 0.05f},
        {"rewardLevelScale NaN", [](auto& c) { c._rewardLevelScale = std::nanf(""); },
         [](auto& c) { return c.rewardLevelScale(); }, [](auto& c) { return c._rewardLevelScale; }, 0.05f},
        {"adShowFromLevel -1", [](auto& c) { c._adShowFromLevel = -1; }, [](auto& c) { return c.adShowFromLevel(); },
         [](auto& c) { return c._adShowFromLevel; }, 0},
        {"reviceCountDown -1", [](auto& c) { c._reviceCountDown = -1; }, [](auto& c) { return c.reviceCountDown(); },
         [](auto& c) { return c._reviceCountDown; }, 5},
        {"reviceCountMax -1", [](auto& c) { c._reviceCountMax = -1; }, [](auto& c) { return c.reviceCountMax(); },
         [](auto& c) { return c._reviceCountMax; }, 0},
        {"reviceCountMax 0 stays", [](auto& c) { c._reviceCountMax = 0; }, [](auto& c) { return c.reviceCountMax(); },
         [](auto& c) { return c._reviceCountMax; }, 0},
        {"reviceNoThankCountDown -2", [](auto& c) { c._reviceNoThankCountDown = -2; },
         [](auto& c) { return c.reviceNoThankCountDown(); }, [](auto& c) { return c._reviceNoThankCountDown; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameConfigBase config;
        c.store(config);
        // The getter has to run before the field is checked, because reading is what writes the
        // replacement back. Both sides are narrowed to float, since 0.05f widened to double is not
        // the double 0.05.
        EXPECT_FLOAT_EQ(static_cast<float>(c.read(config)), static_cast<float>(c.expected));
        EXPECT_FLOAT_EQ(static_cast<float>(c.stored(config)), static_cast<float>(c.expected));  // reset too
    }
    GameConfigBase config;
    // Setters do not end on the same values as getters: setting -4 leaves rewardLevel at 50, while
    // reading a stored 0 gives 10. For rewardByAd the pair is 500 and 100.
    config.rewardLevel(-4);
    config.rewardByAd(0);
    config.rewardLevelScale(-1.0f);
    EXPECT_EQ(config._rewardLevel, 50);
    EXPECT_EQ(config._rewardByAd, 500);
    EXPECT_FLOAT_EQ(config._rewardLevelScale, 0.05f);
    config.rewardLevel(12);
    EXPECT_EQ(config.rewardLevel(), 12);
}

TEST(DataTemplatesTest, LevelProgressCapsTheLevelAndGuardsACurveWithoutProgress) {
    LevelData level;
    EXPECT_EQ(level.processComplete(), 1000.0f);
    // Levelling up spends the threshold and keeps the rest: 1500 - 1000 leaves 500 at level 2, too
    // little for a second step.
    level.process(1500.0f);
    EXPECT_TRUE(level.isLevelUp());
    level.LevelUp();
    EXPECT_EQ(level.level(), 2);
    EXPECT_FLOAT_EQ(level.process(), 500.0f);
    level.LevelUp();  // not enough: nothing
    EXPECT_EQ(level.level(), 2);

    // The threshold is base + step * level * scale, using the level itself and not level - 1: 1000
    // + 100 * 3 * 1.5 = 1450.
    LevelData stepped;
    stepped.processStep = 100;
    stepped.processScale = 1.5f;
    stepped._level = 3;
    EXPECT_EQ(stepped.processComplete(), 1450.0f);

    // The getter caps a stored 12 at 10. LevelUp counts on from that capped level, so the raw
    // field ends at 11 and not 13, while the getter still answers 10. The 1000 points are spent
    // even at the cap.
    LevelData capped;
    capped._level = 12;
    EXPECT_EQ(capped.level(), 10);
    capped.process(1000.0f);
    capped.LevelUp();
    EXPECT_EQ(capped.level(), 10);
    EXPECT_EQ(capped._level, 11);
    EXPECT_FLOAT_EQ(capped.process(), 0.0f);

    // No denominator: no percentage, and no endless level-ups that spend nothing.
    LevelData free;
    // With a base of 0 the threshold is 0, which any progress would reach. isLevelUp must
    // therefore refuse it, or a caller looping until it turns false would never finish.
    free.processBase = 0;
    free.process(5.0f);
    EXPECT_EQ(free.currentProcessPercent(), 0.0f);
    EXPECT_FALSE(free.isLevelUp());
    free.LevelUp();
    EXPECT_EQ(free.level(), 1);
}

// The default curve runs from 250 to 270 over 10 levels, so one level adds 2: level 3 gives 250 +
// 3 * 2 = 256. The price grows by 100 a level from 1000, so level 3 costs 1300 and level 10 costs
// 2000.
TEST(DataTemplatesTest, UpgradeCurvesAndALevellessCurve) {
    UpgradeItem item;
    EXPECT_EQ(item.price(), 1000);
    item.currentLevel(3);
    EXPECT_EQ(item.price(), 1300);
    EXPECT_EQ(item._price, 1300);
    EXPECT_FLOAT_EQ(item.valueStep(), 2.0f);
    EXPECT_FLOAT_EQ(item.currentValue(), 256.0f);
    EXPECT_FLOAT_EQ(item.nextValue(), 258.0f);
    EXPECT_FLOAT_EQ(item.changedValue(), 2.0f);
    EXPECT_FALSE(item.isMax());
    item.currentLevel(10);
    EXPECT_TRUE(item.isMax());
    EXPECT_FLOAT_EQ(item.currentValue(), 270.0f);
    EXPECT_FLOAT_EQ(item.rewardPoint(), 270.0f);
    EXPECT_FLOAT_EQ(item.maxValue(), 270.0f);
    EXPECT_EQ(item.price(), 2000);

    // With maxLevel 0 the value range cannot be divided by the level count. The step becomes 0,
    // the value stays at 250 and level 0 already counts as the maximum.
    UpgradeItem flat;
    flat.maxLevel = 0;
    EXPECT_EQ(flat.valueStep(), 0.0f);
    EXPECT_FLOAT_EQ(flat.currentValue(), 250.0f);
    EXPECT_TRUE(flat.isMax());
    // 1000 + 1000 * 2,000,000,000 is far beyond an int, so the price stops at the largest int. It
    // also shows that a level above maxLevel still counts in full towards the price.
    flat.priceStep = 2'000'000'000;
    flat.currentLevel(1000);
    EXPECT_EQ(flat.price(), std::numeric_limits<int>::max());
}

// Stored curves and levels at the ends of the int range: every getter saturates instead of
// overflowing, and a level-up at the last level stays there.
TEST(DataTemplatesTest, ExtremeStoredValuesSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // The expected thresholds are doubles because the exact results do not fit an int. The last
    // two rows even leave the float range, and must stop at the largest float of either sign
    // instead of becoming infinite.
    const struct {
        int step, level, base;
        float scale;
        double complete;  // what processComplete answers
    } curves[] = {
        {kMax, 10, 1000, 1.0f, 1000.0 + 10.0 * kMax},
        {kMin, 10, 0, 1.0f, 10.0 * kMin},
        {kMax, kMax, kMax, 1.0f, static_cast<double>(kMax) + static_cast<double>(kMax) * kMax},
        {kMax, kMax, 0, std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {kMax, kMax, 0, -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()},
    };
    for (const auto& c : curves) {
        SCOPED_TRACE(std::to_string(c.step) + " x " + std::to_string(c.level));
        LevelData d;
        d.processStep = c.step;
        d.processBase = c.base;
        d.processScale = c.scale;
        d._level = c.level;
        // Raises the cap along with the level; otherwise the getter would cut the level and the
        // curve would never reach its extreme.
        d.levelMax = kMax;
        EXPECT_FLOAT_EQ(d.processComplete(), static_cast<float>(c.complete));
        EXPECT_TRUE(std::isfinite(d.currentProcessPercent()));
    }
    // One more level would overflow a signed int, which is undefined behaviour in C++, so LevelUp
    // has to hold the level at kMax.
    LevelData last;
    last._level = kMax;
    last.levelMax = kMax;
    last.process(std::numeric_limits<float>::max());
    ASSERT_TRUE(last.isLevelUp());
    last.LevelUp();
    EXPECT_EQ(last.level(), kMax);

    UpgradeItem top;
    top.currentLevel(kMax);
    top.maxLevel = kMax;
    EXPECT_TRUE(std::isfinite(top.nextValue()));
    // Greater or equal, because the step here is about 20 / kMax, far below the spacing of floats
    // near 270. Adding it may leave the value unchanged.
    EXPECT_GE(top.nextValue(), top.currentValue());
    EXPECT_TRUE(std::isfinite(top.changedValue()));
    EXPECT_EQ(top.price(), kMax);
    // A hugely negative level pulls the price below the int range, so it saturates at the lower
    // end as well.
    top.currentLevel(kMin);
    top.maxLevel = 1;
    EXPECT_TRUE(std::isfinite(top.nextValue()));
    EXPECT_EQ(top.price(), kMin);
}

TEST(DataTemplatesTest, TrialTimeLivesInThePreferenceOfTheItemsId) {
    TestWorld tw;
    // The time is read once and handed to isTrial, so the comparisons do not depend on how long
    // the test runs.
    const std::int64_t now = DateTimeTicks::NowLocal();
    ItemData bike;
    bike.id = "bike_7";
    EXPECT_EQ(bike.timeTrial(), 0);
    EXPECT_FALSE(bike.isTrial(now));
    // The setter writes the end of the trial as decimal ticks under the item's id. One second past
    // that end the trial is over.
    bike.timeTrial(now + 3600 * DateTimeTicks::kPerSecond);
    EXPECT_EQ(engine::Prefs().GetString("bike_7", ""), std::to_string(now + 3600 * DateTimeTicks::kPerSecond));
    EXPECT_TRUE(bike.isTrial(now));
    EXPECT_FALSE(bike.isTrial(now + 3601 * DateTimeTicks::kPerSecond));

    // A second object with the same id finds the trial through the preference, not through
    // anything the first object holds. isTrial without an argument uses the present time, and the
    // hour set above leaves ample room.
    ItemData again;
    again.id = "bike_7";
    EXPECT_EQ(again.timeTrial(), now + 3600 * DateTimeTicks::kPerSecond);
    EXPECT_TRUE(again.isTrial());

    // The ticks are local wall-clock time counted from year 1.
    EXPECT_EQ(DateTimeTicks::Local(std::chrono::system_clock::from_time_t(0)) % (900 * DateTimeTicks::kPerSecond), 0);

    // Digits followed by letters, a negative number and a number too large for 64 bits all read as
    // 0, with a warning. An item and a log capture are made anew for each text, so no earlier
    // result can satisfy the checks.
    for (const char* text : {"2025-01-01T00:00:00Z", "12abc", "", "-5", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        engine::LogCapture log;
        engine::Prefs().SetString("bike_8", text);
        ItemData broken;
        broken.id = "bike_8";
        EXPECT_EQ(broken.timeTrial(), 0);
        EXPECT_FALSE(broken.isTrial());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not a date"));
    }
    ItemData anonymous;  // no id: nothing to read or store under
    // The end still lives in the object itself, so the trial works without being stored. It lies
    // only 10 ticks ahead, which holds because the same now is passed in.
    anonymous.timeTrial(now + 10);
    EXPECT_TRUE(anonymous.isTrial(now));
    EXPECT_FALSE(engine::Prefs().HasKey(""));
}

// Needs no members of its own. As a separate type it gets its own ItemDatas instantiation, and its
// name appears in the log line checked below.
struct Bike : ItemData {};

// The id starts as a plain copy of the name, so look-ups use "Gold" as written until
// UpdateIdByName rewrites the ids.
std::shared_ptr<Bike> MakeBike(const std::string& name, bool owned = false, int count = 0) {
    auto b = std::make_shared<Bike>();
    b->name = name;
    b->id = name;
    b->isOwner = owned;
    b->count = count;
    return b;
}

TEST(DataTemplatesTest, ItemListSelectionLookUpsAndSaveList) {
    TestWorld tw;
    ItemDatas<Bike> bikes;
    EXPECT_EQ(bikes.current(), nullptr);
    EXPECT_EQ(bikes.favorite(), nullptr);
    EXPECT_FALSE(bikes.saveList());

    // The null entries are deliberate: selection, look-ups, id updates and saving all have to step
    // over them. Two bikes share the count 5 to settle how favorite breaks a tie.
    bikes.list = {nullptr, MakeBike("Red Devil", false, 2), MakeBike("blue-fox", false, 5), nullptr,
                  MakeBike("Gold", false, 5)};
    // Nothing owned: the first real item becomes current, owned and selected.
    auto first = bikes.current();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "Red Devil");
    EXPECT_TRUE(first->isOwner && first->isSelected);
    EXPECT_EQ(bikes.favorite()->name, "blue-fox");  // first of the highest counts

    std::vector<std::string> changed;
    auto id = ItemDatas<Bike>::OnChanged.Subscribe([&](Bike* b) { changed.push_back(b->id); });
    engine::LogCapture log;
    bikes.current(bikes.list[2]);
    bikes.current(bikes.list[2]);  // the same: no second event
    EXPECT_EQ(changed, std::vector<std::string>{"blue-fox"});
    EXPECT_FALSE(first->isSelected);
    EXPECT_TRUE(log.Contains("Bike Current OnChanged blue-fox"));
    bikes.current(nullptr);
    EXPECT_EQ(changed.size(), 1u);
    // OnChanged is static, shared by every ItemDatas<Bike>, and the handler holds a reference to a
    // local vector. It must be removed before that vector goes away.
    ItemDatas<Bike>::OnChanged.Unsubscribe(id);

    EXPECT_EQ(bikes.GetById("Gold")->name, "Gold");
    // Falls back to current; with none chosen that is the first owned one.
    EXPECT_EQ(bikes.GetById("none")->name, "Red Devil");
    bikes.list[4]->unlock = CurrencyType::Ad;
    EXPECT_EQ(bikes.GetNotUnlockedBy(CurrencyType::Ad, false)->name, "Gold");
    // Owning and unlocking are separate flags: Red Devil has been owned since the first current()
    // call, yet it still counts as not unlocked.
    EXPECT_EQ(bikes.GetNotUnlockedBy(CurrencyType::Soft, false)->name, "Red Devil");  // Soft means any
    EXPECT_EQ(bikes.GetUnlockedBy(CurrencyType::Soft, true), nullptr);
    for (int i = 0; i < 10; ++i) {
        auto other = bikes.GetDiffirentBy(bikes.list[1].get(), false);
        ASSERT_TRUE(other);
        EXPECT_NE(other->id, "Red Devil");
    }
    // Five slots less two nulls and the bike itself leave 2.
    EXPECT_EQ(bikes.GetAllDiffirentBy(bikes.list[1].get()).size(), 2u);

    // Has to come before saving, because the fresh list below is built with the rewritten ids.
    bikes.UpdateIdByName();
    EXPECT_EQ(bikes.list[1]->id, "red_devil");
    EXPECT_EQ(bikes.list[2]->id, "blue_fox");
    bikes.UpdateIndex();
    // The index is the position in the list with nulls counted, so Gold, the third real bike, gets
    // 4.
    EXPECT_EQ(bikes.list[4]->index, 4);

    // What was earned goes through the file store and back onto a fresh list.
    bikes.list[4]->isUnlocked = true;
    bikes.list[4]->isOwnerPay = 300;
    // blue-fox is left out although it was selected and has a count of 5: neither makes an item
    // worth saving.
    auto saved = bikes.saveList();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 2u);  // Red Devil owned, Gold unlocked and part paid
    FileData::Save("bikes", *saved);
    auto loaded = FileData::Load<std::vector<ItemData>>("bikes");
    ASSERT_TRUE(loaded);

    ItemDatas<Bike> fresh;
    // Gold now sits at 3 instead of 4 and the names are spelled differently, so saved entries can
    // only find their bikes by id.
    fresh.list = {MakeBike("red_devil"), MakeBike("blue_fox"), nullptr, MakeBike("gold")};
    fresh.UpdateFromSaveData(nullptr);  // nothing stored yet: no change
    EXPECT_FALSE(fresh.list[0]->isOwner);
    fresh.UpdateFromSaveData(&*loaded);
    EXPECT_TRUE(fresh.list[0]->isOwner);
    EXPECT_FALSE(fresh.list[1]->isOwner);
    EXPECT_TRUE(fresh.list[3]->isUnlocked);
    EXPECT_EQ(fresh.list[3]->isOwnerPay, 300);
    EXPECT_EQ(fresh.list[3]->count, 5);
    EXPECT_TRUE(fresh.current()->isSelected);

    fresh.ResetData();
    EXPECT_FALSE(fresh.list[3]->isUnlocked);
    EXPECT_EQ(fresh.list[3]->count, 0);
}

TEST(DataTemplatesTest, SmallRecordsRoundTrip) {
    TestWorld tw;
    FileData::Save("player", PlayerDataBase{"p1", "Ana", "PT"});
    auto p = FileData::Load<PlayerDataBase>("player");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->countryCode, "PT");
    FileData::Save("special", std::vector<SpecialItem>{{"s1", "Chest"}});
    auto s = FileData::Load<std::vector<SpecialItem>>("special");
    ASSERT_TRUE(s);
    EXPECT_EQ((*s)[0].prefab, "Chest");
    UpgradeItem u;
    u.currentLevel(4);
    u.priceScale = 2.0f;
    FileData::Save("upgrade", u);
    auto back = FileData::Load<UpgradeItem>("upgrade");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentLevel(), 4);
    // Four levels at 100 with a scale of 2 add 800 to the base of 1000, so both the level and the
    // scale survived the file.
    EXPECT_EQ(back->price(), 1800);
    EXPECT_FALSE(FileData::Load<UpgradeItemSave>("upgrade"));  // an UpgradeItem is not read as its base
}

}  // namespace
