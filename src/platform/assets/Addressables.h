#pragma once
// Asset loading by address. A load completes on a later frame (through the main-thread
// dispatcher) as Succeeded with its result or Failed; completion callbacks are dropped
// when the load's owner is gone by then. Addresses resolve, in order, through a provider
// registered for the asset type, to a template (TemplateAsset), or to a JSON data asset
// under the resource root.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/Resources.h"
#include "platform/assets/TemplateAsset.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

template <class T>
class AssetLoad : public AsyncOperation {
public:
    using Callback = std::function<void(AssetLoad<T>&)>;

    AssetLoad(std::string address, const Object* owner) : address_(std::move(address)), hasOwner_(owner != nullptr) {
        if (owner) owner_ = owner->Token();
    }

    const std::string& address() const { return address_; }
    AsyncOperationStatus status() const { return status_; }
    const std::shared_ptr<T>& Result() const { return result_; }
    const std::string& error() const { return error_; }
    // False once the owner given to the load has been destroyed.
    bool ownerAlive() const { return !hasOwner_ || !owner_.expired(); }

    // Runs fn(*this) when the load completes, at once when it already has; never after the
    // owner is gone.
    void Completed(Callback fn) {
        if (!fn) return;
        if (isDone()) {
            if (ownerAlive()) fn(*this);
            return;
        }
        callbacks_.push_back(std::move(fn));
    }

    void Complete(std::shared_ptr<T> result, std::string error) {
        if (isDone()) return;
        result_ = std::move(result);
        error_ = std::move(error);
        status_ = result_ ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        Finish();
        for (auto& fn : callbacks)
            if (ownerAlive()) fn(*this);
    }

private:
    std::string address_;
    std::weak_ptr<void> owner_;
    bool hasOwner_;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    std::shared_ptr<T> result_;
    std::string error_;
    std::vector<Callback> callbacks_;
};

class Addressables {
public:
    // Answers the asset, or null with `error` set.
    template <class T>
    using Provider = std::function<std::shared_ptr<T>(const std::string& address, std::string& error)>;

    template <class T>
    static void RegisterProvider(Provider<T> provider) {
        Slot<T>::provider = std::move(provider);
    }
    template <class T>
    static void ClearProvider() {
        Slot<T>::provider = nullptr;
    }

    template <class T>
    static std::shared_ptr<AssetLoad<T>> LoadAsync(std::string address, const Object* owner = nullptr,
                                                   typename AssetLoad<T>::Callback completed = {}) {
        auto op = std::make_shared<AssetLoad<T>>(std::move(address), owner);
        op->Completed(std::move(completed));
        MainThreadDispatcher::Post([op] {
            std::string error;
            auto result = Resolve<T>(op->address(), error);
            if (!result) {
                if (error.empty()) error = "not found";
                LogFailure(op->address(), ShortTypeName<T>(), error);
            }
            op->Complete(std::move(result), std::move(error));
        });
        return op;
    }

private:
    template <class T>
    struct Slot {
        inline static Provider<T> provider;
    };

    template <class T>
    static std::shared_ptr<T> Resolve(const std::string& address, std::string& error) {
        if (Slot<T>::provider) return Slot<T>::provider(address, error);
        if constexpr (std::is_same_v<T, TemplateAsset>) {
            return TemplateAsset::Find(address, error);
        } else if constexpr (requires(const nlohmann::json& j, T& t) { j.get_to(t); }) {
            if (!Resources::Exists(address)) {
                error = "no asset at this address";
                return nullptr;
            }
            auto asset = Resources::Load<T>(address);
            if (!asset) error = "the asset could not be parsed";
            return asset;
        } else {
            error = "no provider for this asset type";
            return nullptr;
        }
    }

    static void LogFailure(const std::string& address, const std::string& type, const std::string& error);
};

}  // namespace engine
