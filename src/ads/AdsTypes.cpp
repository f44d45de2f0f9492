/*
 * Turns the ads enumerations into fixed texts. Most overloads use the enumerator's number as a
 * position in a local table, so a table's order must follow the numbering in AdsTypes.h; a new
 * enumerator needs its text at the same position.
 */
#include "ads/AdsTypes.h"

namespace Vantorix::Base::Ads {
namespace {
// N is deduced from the table, so the bound follows its length: with the three banner texts, 3 or
// -1 gives "Unknown" instead of reading outside the array.
template <int N>
const char* Name(const char* const (&names)[N], int i) {
    return i >= 0 && i < N ? names[i] : "Unknown";
}
}  // namespace

const char* ToString(AdsType v) {
    static const char* const names[] = {"None", "Banner", "Interstitial", "Rewarded", "Mrec",
                                        "AppOpen", "MrecOpen", "InterOpen", "NativeOverlay", "Native"};
    return Name(names, static_cast<int>(v));
}

const char* ToString(MrecPos v) {
    static const char* const names[] = {"None", "Top", "TopLeft", "TopRight", "Center",
                                        "CenterLeft", "CenterRight", "Bottom", "BottomLeft", "BottomRight"};
    return Name(names, static_cast<int>(v));
}

const char* ToString(AdsEvents v) {
    static const char* const names[] = {"None", "LoadRequest", "LoadAvailable", "LoadFail", "LoadTimeOut",
                                        "LoadNotAvailable", "ShowSuccess", "ShowFail", "Close", "Click"};
    return Name(names, static_cast<int>(v));
}

const char* ToString(AdsNetworks v) {
    // These numbers start at -1 and have gaps, so a switch replaces the table; a cast 3 falls
    // through to "Unknown".
    switch (v) {
        case AdsNetworks::None: return "None";
        case AdsNetworks::Iron: return "Iron";
        case AdsNetworks::Max: return "Max";
        case AdsNetworks::Admob: return "Admob";
    }
    return "Unknown";
}

const char* ToString(InitiationStatus v) {
    // The numbering starts at 1; the empty first entry keeps Initialized (3) on its own text.
    static const char* const names[] = {"", "NotInitialized", "Initializing", "Initialized", "Failed"};
    return Name(names, static_cast<int>(v));
}

const char* ToString(BannerPos v) {
    static const char* const names[] = {"None", "Top", "Bottom"};
    return Name(names, static_cast<int>(v));
}

}  // namespace Vantorix::Base::Ads
