#pragma once
// What the platform reports about the running application.
#include <string>

namespace engine {

class Application {
public:
    // The application's package identifier, as a store knows it.
    static const std::string& identifier();
};

}  // namespace engine
