/*
 * Answers one fixed package identifier, built on the first call.
 */
#include "platform/app/Application.h"

namespace engine {

const std::string& Application::identifier() {
    static const std::string id = "com.vantorix.motometro";
    return id;
}

}  // namespace engine
