// The catalogue assets: the first byte picks one of the nine, the rest is its file; a document
// that loads is put in an otherwise shipped catalogue and validated, as the game does at start.
#include "AssetDocument.h"
#include "data/CatalogueData.h"
#include "data/CatalogueValidator.h"

namespace {
using fuzz_support::LoadAsset;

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
    const auto [which, doc] = fuzz_support::ReadAssetDocument(data, size);
    if (!doc) return 0;
    CatalogueData c = Shipped();
    bool ok = false;
    switch (which % 9) {
        case 0: ok = LoadAsset(*doc, c.carGameData); break;
        case 1: ok = LoadAsset(*doc, c.garaCustomData); break;
        case 2: ok = LoadAsset(*doc, c.gameLevelData); break;
        case 3: ok = LoadAsset(*doc, c.achievementDatas); break;
        case 4: ok = LoadAsset(*doc, c.DailyGoalData); break;
        case 5: ok = LoadAsset(*doc, c.dailyAchievementData); break;
        case 6: ok = LoadAsset(*doc, c.letterData); break;
        case 7: ok = LoadAsset(*doc, c.characterCustomData); break;
        case 8: ok = LoadAsset(*doc, c.girlData); break;
    }
    if (ok) (void)CatalogueValidator::Validate(c);
    return 0;
}
