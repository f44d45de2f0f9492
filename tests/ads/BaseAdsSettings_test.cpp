// The framework's older ads settings: the combined network flag, unit-id look-ups, and an asset
// that shares its name with the ads layer's settings without reading them.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/AdsSettings.h"
#include "ads/BaseAdsSettings.h"
#include "platform/assets/Resources.h"
#include "support/TestWorld.h"

using Base::Ads::AdMediation;

namespace {

// Lets the tables write combined networks as sums: from the single-network rows further down, IRON
// is 1, MAX is 2 and ADMOB is 4, so M(5) is IRON + ADMOB.
AdMediation M(int v) { return static_cast<AdMediation>(v); }

TEST(BaseAdsSettingsTest, TheFlagIsDerivedFromTheAssetsOwnList) {
    // A flag above 0 needs ADMOB in the list. IRON or MAX then adds its own value, and IRON wins
    // when both are there: the three-network row gives 1 + 4 = 5, not 7. IRON alone gives 0.
    struct Case {
        std::vector<AdMediation> list;
        int flag;
    };
    const Case cases[] = {
        {{AdMediation::IRON, AdMediation::ADMOB}, 5},  // the defaults
        {{AdMediation::ADMOB, AdMediation::MAX}, 6},
        {{AdMediation::IRON, AdMediation::MAX, AdMediation::ADMOB}, 5},
        {{AdMediation::ADMOB}, 4},
        {{AdMediation::IRON}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        Base::Ads::AdsSettings s;
        s.adsNetWork = c.list;
        EXPECT_EQ(s.flagsNetWork(), M(c.flag));
        // Has to follow the getter call, because that call is what fills the field from the list.
        EXPECT_EQ(s._flagsNetWork, M(c.flag));  // stored (NONE stays NONE)
        s.adsNetWork = {AdMediation::MAX};
        // With 5 stored, the new list is not looked at and 5 comes back. In the rows with flag 0,
        // a list of MAX alone must still read as NONE, since ADMOB is missing.
        EXPECT_EQ(s.flagsNetWork(), c.flag ? M(c.flag) : AdMediation::NONE);  // a stored flag is kept
    }
    // Two assets never read each other's list.
    Base::Ads::AdsSettings a, b;
    // Only b's list changes; a keeps the default one. Reading a first would expose a shared stored
    // flag, as b would then answer 5 instead of 4.
    b.adsNetWork = {AdMediation::ADMOB};
    EXPECT_EQ(a.flagsNetWork(), M(5));
    EXPECT_EQ(b.flagsNetWork(), M(4));
}

TEST(BaseAdsSettingsTest, WritingTheFlagSetsTheListAndLogs) {
    struct Case {
        int flag;
        std::vector<AdMediation> list;
        bool iron;
        const char* line;
        // Differs from the flag written for 3 and 7: IRON and MAX together are refused, which
        // empties the list and stores 0 rather than the refused value.
        int storedAfter;
    };
    const Case cases[] = {
        {1, {AdMediation::IRON}, true, "Use Mediation: IRON", 1},
        {2, {AdMediation::MAX}, false, "Use Mediation: MAX", 2},
        {4, {AdMediation::ADMOB}, false, "Use Mediation: ADMOB", 4},
        {5, {AdMediation::IRON, AdMediation::ADMOB}, true, "Use Mediation: IRON + ADMOB", 5},
        {6, {AdMediation::MAX, AdMediation::ADMOB}, false, "Use Mediation: MAX + ADMOB", 6},
        {0, {}, false, nullptr, 0},
        {3, {}, false, "NOT SUPPORT", 0},
        {7, {}, false, "NOT SUPPORT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        engine::LogCapture log;
        Base::Ads::AdsSettings s;
        // The setter returns early on an equal value, so the row for 4 starts from 2 and the
        // others start from 4.
        s._flagsNetWork = M(c.flag == 4 ? 2 : 4);  // something else first, so the write is a change
        s.flagsNetWork(M(c.flag));
        EXPECT_EQ(s.adsNetWork, c.list);
        EXPECT_EQ(s.showIRON, c.iron);
        EXPECT_EQ(s._flagsNetWork, M(c.storedAfter));
        // Refused combinations log at Error, accepted ones at Info, and writing 0 logs nothing at
        // all.
        if (c.line) EXPECT_TRUE(log.Contains(c.flag == 3 || c.flag == 7 ? engine::LogLevel::Error : engine::LogLevel::Info, c.line));
        else EXPECT_TRUE(log.Entries().empty());
    }
    // The same value again changes nothing.
    Base::Ads::AdsSettings s;
    s._flagsNetWork = M(4);
    // The list deliberately disagrees with the stored 4. Had the setter run in full, it would have
    // replaced IRON with ADMOB and logged a line.
    s.adsNetWork = {AdMediation::IRON};
    engine::LogCapture log;
    s.flagsNetWork(M(4));
    EXPECT_EQ(s.adsNetWork, std::vector<AdMediation>{AdMediation::IRON});
    EXPECT_TRUE(log.Entries().empty());
}

TEST(BaseAdsSettingsTest, UnitIdLookUpsGiveTheFirstIdOrNothing) {
    Base::Ads::AdUnitId ids;
    // An empty id list gives a result that tests false, so callers can tell "no id" without
    // comparing strings.
    EXPECT_FALSE(ids.bannerId());
    EXPECT_FALSE(ids.mrecInterId());
    ids.interIds = {"inter-1", "inter-2"};
    ids.rewardInterIds = {"ri"};
    EXPECT_EQ(ids.interId(), "inter-1");
    EXPECT_EQ(ids.rewardInterId(), "ri");
    Base::Ads::AdsSettings s;
    EXPECT_EQ(s.bannerPosition, Base::Ads::BannerPos::BottomCenter);
    EXPECT_EQ(s.useBanner, AdMediation::IRON);
    EXPECT_EQ(s.useMRec, AdMediation::ADMOB);
    EXPECT_EQ(s.autoReLoadMax, 3);
    EXPECT_TRUE(s.MAX_Android.bannerUnitId.empty());
}

// A whole-number field holding a number its int cannot hold refuses the asset instead of
// converting it (undefined for an out-of-range float, a wrapped value for a large integer).
TEST(BaseAdsSettingsTest, AWholeNumberPastTheIntRangeRefusesTheAsset) {
    struct Case {
        const char* json;
        bool refused;
    };
    // 3000000000 fits a 64-bit integer but not an int, so the range has to be checked before
    // narrowing. The 32-digit number is too long even for 64 bits, and the JSON library holds it
    // as a floating-point value.
    const Case legacy[] = {
        {R"({"autoReLoadMax": 1e30})", true},
        {R"({"customSafeBannerArea": -88888888888888888888888888888888})", true},
        {R"({"autoReLoadMax": 3000000000})", true},
        {R"({"bannerPosition": 1e300})", true},
        {R"({"autoReLoadMax": 7, "customSafeBannerArea": -40, "bannerPosition": 2})", false},
    };
    for (const Case& c : legacy) {
        Base::Ads::AdsSettings s;
        // Parsing stays outside the expectation: these texts are valid JSON, and the exception
        // must come from the conversion into the settings.
        const auto doc = nlohmann::json::parse(c.json);
        if (c.refused) {
            EXPECT_THROW(doc.get_to(s), std::exception) << c.json;
        } else {
            EXPECT_NO_THROW(doc.get_to(s)) << c.json;
            EXPECT_EQ(s.autoReLoadMax, 7);
            EXPECT_EQ(s.customSafeBannerArea, -40);
        }
    }
    // The ads layer's type keeps the same rule, tested at the edge: 2147483647 is the largest int
    // and loads, one more is refused.
    const Case layer[] = {
        {R"({"autoReLoadMax": -8.9e49})", true},
        {R"({"autoReLoadMax": 2147483648})", true},
        {R"({"autoReLoadMax": 2147483647})", false},
    };
    for (const Case& c : layer) {
        Vantorix::Base::Ads::AdsSettings s;
        const auto doc = nlohmann::json::parse(c.json);
        if (c.refused) {
            EXPECT_THROW(doc.get_to(s), std::exception) << c.json;
        } else {
            EXPECT_NO_THROW(doc.get_to(s)) << c.json;
            EXPECT_EQ(s.autoReLoadMax, 2147483647);
        }
    }
}

TEST(BaseAdsSettingsTest, BothAssetsNamedAdsSettingsAssetLoadByType) {
    testing_support::TestWorld tw;
    // The repository's assets: each type reads its own file.
    Base::Ads::AdsSettings::ResetInstance();
    Vantorix::Base::Ads::AdsSettings::ResetInstance();
    Base::Ads::AdsSettings& legacy = Base::Ads::AdsSettings::Instance();
    EXPECT_EQ(&legacy, &Base::Ads::AdsSettings::Instance());
    EXPECT_EQ(legacy.flagsNetWork(), M(5));
    auto settings = Vantorix::Base::Ads::AdsSettings::Instance();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->ADMOB_Android.nativeIds.empty());
    EXPECT_FALSE(tw.log().Contains(engine::LogLevel::Error, "AdsSettingsAsset"));

    // A resource root holding only the ads layer's asset: the older settings fall back to their
    // defaults instead of parsing the other one.
    const std::filesystem::path root = tw.dataDir() / "resources";
    std::filesystem::create_directories(root);
    // Holds a key for both types on purpose. If the older settings parsed this file, their list
    // would be MAX alone instead of the default IRON and ADMOB.
    std::ofstream(root / "AdsSettingsAsset.json") << R"({"_adsNetworks": ["Admob"], "adsNetWork": ["MAX"]})";
    const std::filesystem::path saved = engine::Resources::Root();
    engine::Resources::SetRoot(root);
    // Instances are kept between calls, so both are dropped after the root changes; otherwise the
    // ones loaded from the repository's assets would answer again.
    Base::Ads::AdsSettings::ResetInstance();
    Vantorix::Base::Ads::AdsSettings::ResetInstance();
    // Starts before the first Instance() call under the new root, because the fallback message is
    // logged during that load.
    engine::LogCapture log;
    Base::Ads::AdsSettings& fallback = Base::Ads::AdsSettings::Instance();
    EXPECT_EQ(fallback.adsNetWork, (std::vector<AdMediation>{AdMediation::IRON, AdMediation::ADMOB}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the defaults are used"));
    ASSERT_TRUE(Vantorix::Base::Ads::AdsSettings::Instance());
    EXPECT_EQ(Vantorix::Base::Ads::AdsSettings::Instance()->GetAdsNetworks().size(), 1u);
    // The root is shared by the whole process. It goes back first and the resets follow, so later
    // tests load from the repository's assets and not from this temporary folder.
    engine::Resources::SetRoot(saved);
    Base::Ads::AdsSettings::ResetInstance();
    Vantorix::Base::Ads::AdsSettings::ResetInstance();
}

}  // namespace
