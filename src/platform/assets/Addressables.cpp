/*
 * Logs a failed load from plain strings, so the header's templates share one untemplated function.
 */
#include "platform/assets/Addressables.h"

#include "platform/core/Log.h"

namespace engine {

void Addressables::LogFailure(const std::string& address, const std::string& type, const std::string& error) {
    Debug::LogError("Addressables: loading '" + address + "' as " + type + " failed: " + error);
}

}  // namespace engine
