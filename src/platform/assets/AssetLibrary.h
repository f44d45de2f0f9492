#pragma once
// Named assets made on demand: a generator per asset type answers a name (null when it has no
// such asset), and every answer is kept, so one name is one shared asset.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

template <class T>
class AssetLibrary {
public:
    using Generator = std::function<std::shared_ptr<T>(const std::string& name)>;
    static void SetGenerator(Generator g) {
        generator() = std::move(g);
        cache().clear();
    }
    // Null for an unknown name (not cached, so a later generator can answer it).
    static std::shared_ptr<T> Get(const std::string& name) {
        auto it = cache().find(name);
        if (it != cache().end()) return it->second;
        if (!generator()) return nullptr;
        auto made = generator()(name);
        if (made) cache()[name] = made;
        return made;
    }

private:
    static Generator& generator() {
        static Generator g;
        return g;
    }
    static std::map<std::string, std::shared_ptr<T>>& cache() {
        static std::map<std::string, std::shared_ptr<T>> c;
        return c;
    }
};

// One target of asynchronous loads (a wheel's rim, a body's decal): each request takes a
// token; only the latest token's completion may apply, so an older load that finishes later
// never overwrites a newer choice.
class LoadSlot {
public:
    unsigned long long Begin() { return ++latest_; }
    bool IsLatest(unsigned long long token) const { return token == latest_; }
    // Makes every load in flight stale.
    void Cancel() { ++latest_; }

private:
    unsigned long long latest_ = 0;
};

}  // namespace engine
