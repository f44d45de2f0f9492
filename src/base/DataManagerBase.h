#pragma once
// The framework's save-file manager: loads, saves and resets one file-store entry named after
// the application.
#include <functional>
#include <optional>
#include <string>

#include "base/FileData.h"
#include "platform/core/Component.h"
#include "platform/storage/Storage.h"

class DataManagerBase : public engine::Component {
public:
    static constexpr const char* kApplicationIdentifier = "com.vantorix.motometro";
    static inline std::string SAVEFILE = "game";

    bool loadOnStart = true;
    bool saveOnPause = true;
    bool saveOnQuit = true;

    template <class T>
    std::optional<T> Load() {
        return FileData::Load<T>(SAVEFILE, false);
    }
    template <class T>
    void Save(const T& data, std::function<void(const std::string&)> onError = {}) {
        FileData::Save(SAVEFILE, data, [onError](const std::string& e) {
            if (onError) onError(e);
        });
    }
    // Every preference and the save file.
    void Reset();

protected:
    void Awake() override;
};
