#pragma once
// The base layer's object pool: instances of templates are handed out by address and taken back
// inactive under the pool's own object (which survives scene loads) for the next request.
#include <map>
#include <string>
#include <vector>

#include "base/MonoSingleton.h"

class ObjectPool : public PersistentMonoSingleton<ObjectPool> {
public:
    // A pooled instance of the template, activated under parent, else a new one. Null (logged)
    // for an unknown address.
    static engine::GameObject* Spawn(const std::string& address, engine::GameObject* parent = nullptr);
    // An object the pool handed out goes back to its template's pool; any other object is moved
    // under the pool's object and destroyed. Recycling a pooled object again does nothing.
    static void Recycle(engine::GameObject* obj);
    // Instances waiting in the pool of a template.
    static int PooledCount(const std::string& address);

private:
    struct Entry {
        engine::Ref<engine::GameObject> obj;
        std::string address;
        bool pooled = false;
    };
    Entry* Find(const engine::GameObject* obj);
    // Forgets instances destroyed while handed out, once the table has doubled.
    void Sweep();
    size_t sweepAt_ = 64;
    std::map<const engine::GameObject*, Entry> entries_;
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> free_;
};
