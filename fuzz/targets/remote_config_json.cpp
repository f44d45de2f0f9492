// remote_config.json of the data folder: the values the remote-config stand-in publishes, then
// read the ways the game reads them.
#include <stdexcept>

#include "FuzzSupport.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/sdk/SdkTask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    std::map<std::string, std::string> values;
    try {
        values = engine::RemoteConfigSdk::ParseServerValues(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::SdkException&) {
        return 0;
    }
    for (const auto& [key, text] : values) {
        engine::ConfigValue v(text, engine::ConfigValueSource::RemoteValue);
        // A view that does not fit throws, as the SDK's do; the game catches these.
        auto view = [](auto read) {
            try {
                read();
            } catch (const std::invalid_argument&) {
            } catch (const std::out_of_range&) {
            }
        };
        view([&] { (void)v.BooleanValue(); });
        view([&] { (void)v.LongValue(); });
        view([&] { (void)v.DoubleValue(); });
    }
    return 0;
}
