/*
 * Gives the ads code its shared vocabulary of formats, placements, positions, events and states.
 * The explicit numbers matter: ToString uses most of them as table positions, and DemoManager
 * casts a dropdown index straight to MrecPos.
 */
#pragma once
// The ads layer's enumerations; their names are the texts of log lines and analytics events.
namespace Vantorix::Base::Ads {

enum class AdsType { None = 0, Banner = 1, Interstitial = 2, Rewarded = 3, Mrec = 4, AppOpen = 5, MrecOpen = 6,
                     InterOpen = 7, NativeOverlay = 8, Native = 9 };
// Counting starts at 1, so Ten is 10 and a zero value names no placement.
enum class PlacementOrder { One = 1, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten };
enum class MrecPos { None = 0, Top = 1, TopLeft = 2, TopRight = 3, Center = 4, CenterLeft = 5, CenterRight = 6,
                     Bottom = 7, BottomLeft = 8, BottomRight = 9 };
enum class AdsEvents { None = 0, LoadRequest = 1, LoadAvailable = 2, LoadFail = 3, LoadTimeOut = 4,
                       LoadNotAvailable = 5, ShowSuccess = 6, ShowFail = 7, Close = 8, Click = 9 };
// None is -1 here, not 0, so a zero-initialised value is not None.
enum class AdsNetworks { None = -1, Iron = 1, Max = 2, Admob = 4 };
enum class InitiationStatus { NotInitialized = 1, Initializing = 2, Initialized = 3, Failed = 4 };
enum class BannerPos { None = 0, Top = 1, Bottom = 2 };

// A two-component integer offset in density-independent pixels.
struct Vector2Int {
    int x = 0;
    int y = 0;
    // Compares x and y; the language derives != from it.
    bool operator==(const Vector2Int&) const = default;
};

const char* ToString(AdsType v);
const char* ToString(MrecPos v);
const char* ToString(AdsEvents v);
const char* ToString(AdsNetworks v);
const char* ToString(InitiationStatus v);
const char* ToString(BannerPos v);

}  // namespace Vantorix::Base::Ads
