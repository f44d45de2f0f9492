// The framework's ".gd" file store and the data templates it holds. The first byte picks the
// type; its low bit says whether the rest is a whole file (header, CRC and all) or a payload that
// is wrapped in a valid header, so the fuzzer gets past the CRC into the value reader. A value
// that decodes encodes back to a file that decodes to the same bytes, and every getter of its
// template answers without undefined behaviour (the sanitizers watch).
#include <cmath>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/DataRecords.h"
#include "base/GameConfigBase.h"
#include "base/GdFormat.h"
#include "base/ItemData.h"
#include "base/ItemDatas.h"
#include "base/LevelData.h"
#include "base/UpgradeItem.h"

namespace {

// A file around a payload, as gd::Encode writes it.
template <class T>
std::string Wrap(const std::string& payload) {
    std::string body(1, static_cast<char>(gd::KindOf<T>()));
    body += payload;
    std::string out = "MMGD";
    gd::detail::Put(out, gd::kFormatVersion);
    const std::string type = gd::TypeName<T>();
    gd::detail::Put(out, static_cast<std::uint16_t>(type.size()));
    out += type;
    gd::detail::Put(out, gd::TypeVersion<T>());
    gd::detail::Put(out, static_cast<std::uint32_t>(body.size()));
    gd::detail::Put(out, gd::Crc32(body));
    return out + body;
}

volatile float g_sink;
void Use(float v) { g_sink = v; }

void Touch(GameConfigBase& c) {
    for (int v : {c.adShowFromLevel(), c.rewardLevel(), c.rewardByAd(), c.reviceCountDown(), c.reviceCountMax(),
                  c.reviceNoThankCountDown(), c.reviceFree()})
        Use(static_cast<float>(v));
    Use(c.rewardLevelScale() + c.timePlayToShowAd() + c.timeToWaitOpenAd());
    // The property rules: a stored value out of range reads as its fallback.
    if (c.adShowFromLevel() < 0 || c.rewardLevel() <= 0 || c.rewardByAd() <= 0 || !(c.rewardLevelScale() > 0.0f) ||
        c.reviceCountDown() < 0 || c.reviceCountMax() < 0 || c.reviceNoThankCountDown() < 0)
        __builtin_trap();
}

void Touch(LevelData& l) {
    Use(l.process() + l.processComplete() + l.currentProcessPercent());
    if (l.level() > l.levelMax) __builtin_trap();
    const bool up = l.isLevelUp();
    l.LevelUp();
    Use(up ? l.process() : 0.0f);
}

void Touch(UpgradeItem& u) {
    Use(static_cast<float>(u.price()) + u.valueStep() + u.currentValue() + u.rewardPoint() + u.nextValue() +
        u.maxValue() + u.changedValue() + (u.isMax() ? 1.0f : 0.0f));
}

void Touch(ItemData& i) {
    // Reads the trial's preference under the item's id (any text; never written here).
    Use(static_cast<float>(i.timeTrial()));
    Use(i.isTrial(0) ? 1.0f : 0.0f);
}

void Touch(std::vector<ItemData>& items) {
    ItemDatas<ItemData> datas;
    for (const ItemData& i : items) datas.list.push_back(std::make_shared<ItemData>(i));
    if (!items.empty() && !datas.current()) __builtin_trap();
    auto fav = datas.favorite();
    datas.GetById(items.empty() ? std::string() : items.front().id);
    datas.GetByname(items.empty() ? std::string() : items.back().name);
    datas.GetDiffirentBy(fav.get(), true);
    datas.GetAllDiffirentBy(fav.get());
    datas.GetNotUnlockedBy(CurrencyType::Ad, true);
    datas.GetOwnerBy(CurrencyType::Soft, false);
    auto saved = datas.saveList();
    if (saved) datas.UpdateFromSaveData(&*saved);
    datas.UpdateIdByName();
    datas.UpdateIndex();
    for (size_t k = 0; k < datas.list.size(); ++k)
        if (datas.list[k]->index != static_cast<int>(k)) __builtin_trap();
}

template <class T>
void Touch(T&) {}

template <class T>
void Run(bool wrap, const std::string& bytes) {
    const std::string file = wrap ? Wrap<T>(bytes) : bytes;
    std::string why;
    std::optional<T> value = gd::Decode<T>(file, why);
    if (value.has_value() == !why.empty()) __builtin_trap();  // refused exactly when it says why
    if (!value) return;
    const std::string again = gd::Encode(*value);
    std::optional<T> back = gd::Decode<T>(again, why);
    if (!back || gd::Encode(*back) != again) __builtin_trap();  // a value read back is the value written
    Touch(*value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    fuzz_support::OpenStorage();
    fuzz_support::Bytes in(data, size);
    const uint8_t pick = in.U8();
    const bool wrap = pick & 1;
    const std::string rest = in.Rest();
    switch ((pick >> 1) % 9) {
        case 0: Run<GameConfigBase>(wrap, rest); break;
        case 1: Run<ItemData>(wrap, rest); break;
        case 2: Run<std::vector<ItemData>>(wrap, rest); break;
        case 3: Run<LevelData>(wrap, rest); break;
        case 4: Run<UpgradeItem>(wrap, rest); break;
        case 5: Run<UpgradeItemSave>(wrap, rest); break;
        case 6: Run<PlayerDataBase>(wrap, rest); break;
        case 7: Run<SpecialItem>(wrap, rest); break;
        default: Run<std::vector<UpgradeItem>>(wrap, rest); break;
    }
    return 0;
}
