// review.json of the data folder: the store-review stand-in's scripted answers.
#include "FuzzSupport.h"
#include "platform/sdk/ReviewSdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ReviewBehaviour base;
    auto b = engine::ReviewSdk::ParseBehaviour(text, base);
    const int request = static_cast<int>(b.request), launch = static_cast<int>(b.launch);
    if (request < 0 || request > 3 || launch < 0 || launch > 2) __builtin_trap();  // only the named answers
    // The same text over what it gave changes nothing more.
    auto again = engine::ReviewSdk::ParseBehaviour(text, b);
    if (again.request != b.request || again.launch != b.launch) __builtin_trap();
    return 0;
}
