#pragma once
// Base of every engine object, and the weak handle that reads absent once its object is gone.
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object() : token_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object was destroyed (immediately or at the end of the frame).
    bool IsAlive() const { return token_ != nullptr; }
    std::weak_ptr<void> Token() const { return token_; }

protected:
    void Invalidate() { token_.reset(); }

private:
    std::shared_ptr<void> token_;
};

// A weak handle to an engine object: empty, or absent once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : ptr_(obj) {  // NOLINT: implicit by design, like a pointer
        if (obj) token_ = obj->Token();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // Same target object, whether alive or not.
    bool Is(const T* obj) const { return ptr_ == obj && (obj == nullptr || !token_.expired()); }
    void Reset() { ptr_ = nullptr; token_.reset(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace engine
