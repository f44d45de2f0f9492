// The catalogue assets: the first byte picks one of the nine, the rest is its file; a document
// that loads is put in an otherwise shipped catalogue and validated, as the game does at start.
#include "FuzzSupport.h"
#include "data/CatalogueData.h"
#include "data/CatalogueValidator.h"
#include "platform/assets/JsonText.h"

namespace {
template <class T>
bool Load(const nlohmann::json& doc, T& out) {
    try {
        out = doc.get<T>();  // as Resources::Load: a throwing from_json is an invalid asset
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

const CatalogueData& Shipped() {
    static CatalogueData data = [] {
        CatalogueData d;
        d.Load();
        return d;
    }();
    return data;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    fuzz_support::Bytes in(data, size);
    const uint8_t which = in.U8();
    auto doc = engine::JsonText::Parse(in.Rest());
    if (!doc) return 0;
    CatalogueData c = Shipped();
    bool ok = false;
    switch (which % 9) {
        case 0: ok = Load(*doc, c.carGameData); break;
        case 1: ok = Load(*doc, c.garaCustomData); break;
        case 2: ok = Load(*doc, c.gameLevelData); break;
        case 3: ok = Load(*doc, c.achievementDatas); break;
        case 4: ok = Load(*doc, c.DailyGoalData); break;
        case 5: ok = Load(*doc, c.dailyAchievementData); break;
        case 6: ok = Load(*doc, c.letterData); break;
        case 7: ok = Load(*doc, c.characterCustomData); break;
        case 8: ok = Load(*doc, c.girlData); break;
    }
    if (ok) (void)CatalogueValidator::Validate(c);
    return 0;
}
