/*
 * Plays a review service whose answers follow behaviour_, read from the data folder at
 * construction or set later. A successful RequestReviewFlow issues an id into issued_, and
 * LaunchReviewFlow takes it out again, so the request must come first and each id works once.
 * OpenStorePage is a separate path that starts a browser launcher and leaves its process id in
 * children_ for Input to collect. mutex_ guards this shared state, and each call works on a copy
 * of the behaviour taken at its start.
 */
#include "platform/sdk/ReviewSdk.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/assets/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataFile.h"

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace engine {
namespace {
// The position of a name is its enum value in these three tables, so their order must follow the
// enums: "error" in kRequestNames is index 1, Request::Error. The bound in ToString must also
// match the length of kErrorNames.
const char* kErrorNames[] = {"NoError", "PlayStoreNotFound", "ErrorRequestingFlow", "ErrorLaunchingFlow"};
const char* kRequestNames[] = {"ok", "error", "unavailable", "never"};
const char* kLaunchNames[] = {"shown", "error", "never"};

// Deduces the table's length from the array and writes out only on an exact, case-sensitive match,
// so a caller's default survives a bad value.
template <class E, std::size_t N>
bool PickName(const nlohmann::json& value, const char* (&names)[N], E& out) {
    if (!value.is_string()) return false;
    const std::string text = value.get<std::string>();
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}
}  // namespace

const char* ToString(ReviewErrorCode code) {
    const int i = static_cast<int>(code);
    return i >= 0 && i < 4 ? kErrorNames[i] : "ErrorRequestingFlow";
}

ReviewSdk::ReviewSdk() {
    // With no world or no data folder, the defaults of ReviewBehaviour stand.
    if (World* w = World::Current(); w && !w->dataDir().empty()) LoadFile(w->dataDir() / kFileName);
}

ReviewSdk::~ReviewSdk() { worker().Shutdown(); }

void ReviewSdk::LoadFile(const std::filesystem::path& file) {
    auto read = ReadDataFile(file, "ReviewSdk");
    // A file that is missing or refused leaves behaviour_ as it was.
    if (read.status == DataFileStatus::Ok) behaviour_ = ParseBehaviour(read.text, behaviour_);
}

ReviewBehaviour ReviewSdk::ParseBehaviour(std::string_view text, ReviewBehaviour behaviour) {
    auto bad = [](const std::string& what) {
        Debug::LogError(std::string("ReviewSdk: review.json: ") + what + "; the default is kept");
    };
    std::string error;
    auto parsed = JsonText::Parse(text, &error);
    if (!parsed) {
        bad(error);
        return behaviour;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        bad("not a JSON object");
        return behaviour;
    }
    // Each field is judged alone and an absent one is no error: {"request":"ok","launch":7} sets
    // the request to Ok, logs one error and keeps the launch value passed in.
    if (auto it = doc.find("request"); it != doc.end() && !PickName(*it, kRequestNames, behaviour.request))
        bad("'request' must be ok, error, unavailable or never");
    if (auto it = doc.find("launch"); it != doc.end() && !PickName(*it, kLaunchNames, behaviour.launch))
        bad("'launch' must be shown, error or never");
    return behaviour;
}

SdkTask<ReviewRequestAnswer> ReviewSdk::RequestReviewFlow() {
    const ReviewBehaviour b = behaviour();
    if (b.request == ReviewBehaviour::Request::Never) {
        // This path does not go through Answer, so the call is journaled here before a task
        // without an answer is returned.
        journal().Record("RequestReviewFlow", "call", "");
        return SdkTask<ReviewRequestAnswer>::Pending("RequestReviewFlow");
    }
    return Answer<ReviewRequestAnswer>("RequestReviewFlow", "", [this, b](bool) {
        ReviewRequestAnswer a;
        switch (b.request) {
            case ReviewBehaviour::Request::Ok: {
                std::lock_guard lock(mutex_);
                a.info.id = "review-" + std::to_string(nextInfo_++);
                issued_.insert(a.info.id);
                break;
            }
            case ReviewBehaviour::Request::Error: a.error = ReviewErrorCode::ErrorRequestingFlow; break;
            case ReviewBehaviour::Request::Unavailable:
            // Never has already returned above; it is listed so that the switch covers the whole
            // enum.
            case ReviewBehaviour::Request::Never: a.error = ReviewErrorCode::PlayStoreNotFound; break;
        }
        return a;
    });
}

SdkTask<ReviewLaunchAnswer> ReviewSdk::LaunchReviewFlow(const ReviewInfo& info) {
    const ReviewBehaviour b = behaviour();
    if (b.launch == ReviewBehaviour::Launch::Never) {
        journal().Record("LaunchReviewFlow", "call", info.id);
        return SdkTask<ReviewLaunchAnswer>::Pending("LaunchReviewFlow");
    }
    return Answer<ReviewLaunchAnswer>("LaunchReviewFlow", info.id, [this, b, info](bool) {
        ReviewLaunchAnswer a;
        bool known = false;
        {
            std::lock_guard lock(mutex_);
            // Erasing tests and uses up the id in one step: the first launch of "review-1" removes
            // one entry, a second removes none and answers ErrorLaunchingFlow. The id is spent
            // even when the launch is set to fail.
            known = issued_.erase(info.id) > 0;
        }
        if (!known || b.launch == ReviewBehaviour::Launch::Error) a.error = ReviewErrorCode::ErrorLaunchingFlow;
        return a;
    });
}

std::string ReviewSdk::UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps c >> 4 within 0 to 15; a negative char would index outside hex. A
    // space, 0x20, becomes "%20", and a two-byte UTF-8 character becomes two escapes.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string ReviewSdk::StorePageUrl(std::string_view packageId) {
    // Encoding keeps the id a single query parameter: "a&b" becomes "a%26b".
    return std::string("https://") + kStoreHost + "/store/apps/details?id=" + UrlEncode(packageId);
}

void ReviewSdk::OpenStorePage(std::string_view packageId) {
    const std::string url = StorePageUrl(packageId);
    journal().Record("OpenStorePage", "call", url);
    if (!OpensBrowser()) return;
    // A fixed program and the URL as its only argument: nothing in it is read by a shell.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself rather than through errno,
    // hence strerror(rc). The launcher inherits this process's environment.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Debug::LogError(std::string("ReviewSdk: the store page could not be opened: ") + std::strerror(rc));
        journal().Record("OpenStorePage", "answer", std::strerror(rc));
        return;
    }
    journal().Record("OpenStorePage", "answer", "browser");
    std::lock_guard lock(mutex_);
    // Kept so that Input can collect the exit status; otherwise the ended launcher would stay a
    // zombie.
    children_.push_back(pid);
}

void ReviewSdk::Input() {
    SdkService::Input();
    std::lock_guard lock(mutex_);
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        // WNOHANG keeps this from blocking: 0 means still running, so the entry waits for a later
        // pass, as it does after EINTR. An ended child, or another error, drops the entry.
        const pid_t r = waitpid(*it, &status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) ++it;
        else it = children_.erase(it);
    }
}

void ReviewSdk::SetBehaviour(const ReviewBehaviour& behaviour) {
    std::lock_guard lock(mutex_);
    behaviour_ = behaviour;
}

ReviewBehaviour ReviewSdk::behaviour() const {
    std::lock_guard lock(mutex_);
    return behaviour_;
}

void ReviewSdk::SetOpensBrowser(std::optional<bool> on) {
    std::lock_guard lock(mutex_);
    browser_ = on;
}

bool ReviewSdk::OpensBrowser() const {
    std::lock_guard lock(mutex_);
    // An explicit setting wins; without one, the presence of a render system decides.
    return browser_ ? *browser_ : RenderSystem::Current() != nullptr;
}

void ReviewSdk::NewLaunch() {
    SdkService::NewLaunch();
    std::lock_guard lock(mutex_);
    // nextInfo_ keeps counting, so an id from before the launch cannot match one issued after it.
    issued_.clear();
}

}  // namespace engine
