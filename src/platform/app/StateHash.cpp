/*
 * Folds the scene name, each listed object's path, active flag and pose, then the registered
 * sources into one running hash, so the order of objects and of registration changes the result.
 */
#include "platform/app/StateHash.h"

#include <cstdio>

#include "platform/app/AppHooks.h"
#include "platform/core/World.h"

namespace engine {

std::string StateHash::Hex() const {
    // Sixteen zero-padded digits and the terminating null fill this exactly.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
    return buf;
}

std::string WorldStateHash() {
    StateHash h;
    auto& w = World::Get();
    h.Add(w.activeSceneName());
    for (auto* o : w.Objects()) {
        h.Add(o->Path());
        h.Add(o->activeInHierarchy() ? "1" : "0");
        auto p = o->transform().position();
        auto q = o->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h.Add(static_cast<double>(v));
    }
    for (auto& src : AppHooks::StateHashSources()) h.Add(src());
    return h.Hex();
}

}  // namespace engine
