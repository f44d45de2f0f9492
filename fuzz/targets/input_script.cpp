// The --input script: any bytes, as the rider's script file.
#include "FuzzSupport.h"
#include "bike/BikeInputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    auto entries = TorquixBP_Pro::BikeInputScript::Parse(std::string(reinterpret_cast<const char*>(data), size));
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].time < entries[i - 1].time) __builtin_trap();  // applied in time order
    return 0;
}
