#pragma once
// The enabled instances of a render component, in enable order; the renderer walks these
// instead of every object of the world.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class Registry {
public:
    static void Add(T* t) {
        auto& v = List();
        if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
    }
    static void Remove(T* t) {
        auto& v = List();
        v.erase(std::remove(v.begin(), v.end(), t), v.end());
    }
    static const std::vector<T*>& All() { return List(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
