#pragma once
// Stand-in for the store's in-app review service: request a review flow, launch it with the
// review information the request gave, and the store page of the game as the way out when
// there is no review flow. Answers are tasks completed on the worker, continued on the main
// thread. What the service answers comes from review.json in the data folder
// ({"request":"ok","launch":"shown"}) or from tests; by default there is no store on the
// machine, as on a desktop, so the request answers PlayStoreNotFound.
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/SdkService.h"

namespace engine {

enum class ReviewErrorCode { NoError = 0, PlayStoreNotFound = 1, ErrorRequestingFlow = 2, ErrorLaunchingFlow = 3 };
const char* ToString(ReviewErrorCode code);

// The service's handle to one review flow; good for one launch.
struct ReviewInfo {
    std::string id;
};

struct ReviewRequestAnswer {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo info;  // set when there is no error
};

struct ReviewLaunchAnswer {
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

struct ReviewBehaviour {
    enum class Request { Ok, Error, Unavailable, Never };
    enum class Launch { Shown, Error, Never };
    Request request = Request::Unavailable;
    Launch launch = Launch::Shown;
};

class ReviewSdk : public SdkService {
public:
    static constexpr const char* kFileName = "review.json";
    // The store's web host; its page of an app is /store/apps/details?id=<package id>.
    static constexpr const char* kStoreHost = "play.google.com";

    ReviewSdk();
    ~ReviewSdk() override;
    static ReviewSdk& Get() { return Of<ReviewSdk>(); }

    SdkTask<ReviewRequestAnswer> RequestReviewFlow();
    // An info this service did not hand out, or one already launched, answers ErrorLaunchingFlow.
    SdkTask<ReviewLaunchAnswer> LaunchReviewFlow(const ReviewInfo& info);

    // https://<kStoreHost>/store/apps/details?id=<the id, URL-encoded>
    static std::string StorePageUrl(std::string_view packageId);
    // Every byte outside the unreserved set (letters, digits, "-._~") as %XX.
    static std::string UrlEncode(std::string_view text);
    // Journals the store page of the package ("OpenStorePage" with the URL) and, in a window,
    // opens it in the desktop's browser (xdg-open with the URL as its one argument, no shell).
    void OpenStorePage(std::string_view packageId);

    // review.json's content over `base`: each bad field is logged and keeps its value in `base`.
    static ReviewBehaviour ParseBehaviour(std::string_view text, ReviewBehaviour base);

    // For tests and local runs.
    void SetBehaviour(const ReviewBehaviour& behaviour);
    ReviewBehaviour behaviour() const;
    // Whether the store page goes to the browser (nullopt: only in a window).
    void SetOpensBrowser(std::optional<bool> on);
    bool OpensBrowser() const;
    void NewLaunch() override;
    void Input() override;

private:
    void LoadFile(const std::filesystem::path& file);

    mutable std::mutex mutex_;
    ReviewBehaviour behaviour_;
    std::set<std::string> issued_;
    int nextInfo_ = 1;
    std::optional<bool> browser_;
    std::vector<int> children_;  // browser launchers not yet reaped
};

}  // namespace engine
