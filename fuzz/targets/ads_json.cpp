// ads.json of the data folder: the ad network stand-in's scripted behaviour.
#include "FuzzSupport.h"
#include "platform/sdk/AdsSdkBehaviour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    engine::AdsSdkBehaviour behaviour;
    behaviour.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "ads.json");
    // What the stand-in asks of it afterwards.
    for (const char* unit : {"", "unit", "ca-app-pub-3940256099942544/1033173712"}) {
        auto load = behaviour.NextLoad(unit);
        auto show = behaviour.NextShow(unit);
        for (auto step : show.steps) (void)engine::ToString(step);
        (void)load;
    }
    (void)behaviour.Init();
    return 0;
}
