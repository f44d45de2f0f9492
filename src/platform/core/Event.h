#pragma once
// Multicast event. Subscription order is kept; unsubscribing removes the latest matching
// subscription; a raise runs over the list it started with; owners are held weakly and a
// handler whose owner is gone is skipped.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Anonymous subscription; returns an id for Unsubscribe(id).
    uint64_t Subscribe(Handler fn) { return Add(nullptr, {}, Key{}, std::move(fn)); }

    // Subscription of a member function of an engine object: unsubscribed by (owner, method),
    // skipped once the owner is destroyed.
    template <class T>
    uint64_t Subscribe(T* owner, void (T::*method)(Args...)) {
        std::weak_ptr<void> token;
        if constexpr (std::is_base_of_v<Object, T>) token = owner->Token();
        return Add(owner, token, MakeKey(owner, method), [owner, method](Args... a) { (owner->*method)(a...); });
    }
    // A handler tied to an owner object: skipped once the owner is destroyed.
    uint64_t Subscribe(const Object* owner, Handler fn) {
        return Add(owner, owner ? owner->Token() : std::weak_ptr<void>{}, Key{}, std::move(fn));
    }

    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        RemoveLatest([key = MakeKey(owner, method)](const Entry& e) { return e.key == key; });
    }
    void Unsubscribe(uint64_t id) {
        RemoveLatest([id](const Entry& e) { return e.id == id; });
    }
    // Removes every subscription of an owner.
    void UnsubscribeAll(const void* owner) {
        auto next = std::make_shared<List>();
        for (auto& e : *list_)
            if (e.owner != owner) next->push_back(e);
        list_ = next;
    }
    void Clear() { list_ = std::make_shared<List>(); }

    void Invoke(Args... args) const {
        auto snapshot = list_;
        for (auto& e : *snapshot) {
            if (e.owned && e.token.expired()) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }
    size_t Count() const {
        return static_cast<size_t>(std::count_if(list_->begin(), list_->end(),
                                                 [](const Entry& e) { return !e.owned || !e.token.expired(); }));
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Key {
        const void* owner = nullptr;
        const std::type_info* type = nullptr;
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const {
            return owner == o.owner && type == o.type && std::memcmp(bytes, o.bytes, sizeof bytes) == 0 &&
                   owner != nullptr;
        }
    };
    struct Entry {
        uint64_t id;
        const void* owner;
        bool owned;
        std::weak_ptr<void> token;
        Key key;
        Handler fn;
    };
    using List = std::vector<Entry>;

    template <class T, class M>
    static Key MakeKey(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        k.owner = owner;
        k.type = &typeid(M);
        std::memcpy(k.bytes, &method, sizeof(M));
        return k;
    }
    uint64_t Add(const void* owner, std::weak_ptr<void> token, Key key, Handler fn) {
        auto next = std::make_shared<List>(*list_);
        bool owned = !token.expired();
        next->push_back(Entry{++nextId_, owner, owned, std::move(token), key, std::move(fn)});
        list_ = next;
        return nextId_;
    }
    template <class Pred>
    void RemoveLatest(Pred pred) {
        for (size_t i = list_->size(); i-- > 0;) {
            if (pred((*list_)[i])) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = next;
                return;
            }
        }
    }

    std::shared_ptr<const List> list_ = std::make_shared<List>();
    uint64_t nextId_ = 0;
};

}  // namespace engine
