/*
 * Reuses template instances through two linked tables: entries_ records objects the pool created
 * with their address, and free_ lists the waiting ones by address. Spawn pops from free_ or
 * instantiates, Recycle pushes back, and Find checks that a record still belongs to the living
 * object.
 */
#include "base/ObjectPool.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using engine::GameObject;

ObjectPool::Entry* ObjectPool::Find(const GameObject* obj) {
    auto it = entries_.find(obj);
    if (it == entries_.end()) return nullptr;
    // A destroyed instance whose address was reused by a new object is not ours.
    if (!it->second.obj.Is(obj)) {
        entries_.erase(it);
        return nullptr;
    }
    return &it->second;
}

void ObjectPool::Sweep() {
    if (entries_.size() < sweepAt_) return;
    std::erase_if(entries_, [](const auto& kv) { return !kv.second.obj.Is(kv.first); });
    // With 50 survivors the next sweep waits for 100 entries; the floor of 64 keeps small tables
    // from being swept constantly.
    sweepAt_ = std::max<size_t>(64, entries_.size() * 2);
}

GameObject* ObjectPool::Spawn(const std::string& address, GameObject* parent) {
    ObjectPool* pool = Instance();
    auto& list = pool->free_[address];
    while (!list.empty()) {
        GameObject* obj = list.back().Get();
        list.pop_back();
        Entry* e = obj ? pool->Find(obj) : nullptr;
        if (!e) continue;  // destroyed while pooled
        e->pooled = false;
        obj->transform().SetParent(parent ? &parent->transform() : nullptr, false);
        obj->SetActive(true);
        return obj;
    }
    GameObject* obj = engine::Templates::Instantiate(address, parent);
    if (!obj) {
        engine::Debug::LogError("ObjectPool: no template at " + address);
        return nullptr;
    }
    pool->Sweep();
    pool->entries_[obj] = Entry{obj, address, false};
    return obj;
}

void ObjectPool::Recycle(GameObject* obj) {
    if (!obj) return;
    ObjectPool* pool = Instance();
    GameObject* home = pool->gameObject();
    // The pool's own object has no entry, so without this check it would fall through and be
    // destroyed.
    if (obj == home) return;
    if (Entry* e = pool->Find(obj)) {
        // A second push would let two Spawn calls hand out the same object.
        if (e->pooled) return;
        e->pooled = true;
        obj->SetActive(false);
        obj->transform().SetParent(&home->transform(), false);
        pool->free_[e->address].push_back(obj);
        return;
    }
    obj->transform().SetParent(&home->transform(), false);
    engine::Destroy(obj);
}

int ObjectPool::PooledCount(const std::string& address) {
    ObjectPool* pool = Instance();
    int n = 0;
    for (auto& r : pool->free_[address])
        if (r) ++n;
    return n;
}
