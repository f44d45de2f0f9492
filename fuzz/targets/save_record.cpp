// The stored save record ("user_data" in the database), loaded as the game loads it at start. A
// record that loads must reload unchanged from what the load wrote back: nothing earned is lost.
#include "FuzzSupport.h"
#include "data/Constant.h"
#include "data/UserDataManager.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"

namespace {
UserDataManager& Manager() {
    static engine::ManualClock clock;
    static engine::World* world = [] {
        const auto& folder = fuzz_support::OpenStorage();
        engine::WorldOptions o;
        o.dataDir = folder;
        o.clock = &clock;
        return new engine::World(o);  // lives for the process
    }();
    (void)world;
    static UserDataManager* m = UserDataManager::Instance();
    return *m;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    UserDataManager& m = Manager();
    auto& saves = engine::Saves();
    for (const auto& key : saves.Keys()) saves.Delete(key);  // kept-aside copies of earlier inputs
    saves.SaveRaw(Constant::USER_DATA_KEY, std::string_view(reinterpret_cast<const char*>(data), size));
    m.LoadData();
    if (!m.keptAsideKey().empty()) return 0;  // unreadable: kept aside whole, a new player started
    const UserData first = m._userData;
    m.LoadData();
    if (!(m._userData == first)) __builtin_trap();
    return 0;
}
