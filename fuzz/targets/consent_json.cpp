// consent.json of the data folder: the consent stand-in's scripted answers.
#include "FuzzSupport.h"
#include "platform/sdk/ConsentSdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    auto b = engine::ConsentSdk::ParseBehaviour(std::string_view(reinterpret_cast<const char*>(data), size), {});
    if (!(b.updateLatency >= 0) || !(b.formLatency >= 0)) __builtin_trap();  // a wait never runs backwards
    (void)engine::ToString(b.region);
    return 0;
}
