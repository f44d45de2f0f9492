#pragma once
// Cut scenes as data: a timeline asset of tracks (activation clips, keyed camera and actor
// poses, named signal markers) and the director that plays one on its scene object. The
// director runs on game time (unless told otherwise), evaluates every frame while its object
// is active, and raises `endSignal` exactly once when a play reaches the end; Stop before the
// end raises nothing.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace engine {

class GameObject;

enum class TrackKind { Activation, Camera, Actor, Signal };

struct PoseKey {
    float time = 0.0f;
    Vector3 position{0.0f};
    Quaternion rotation = Quat::identity;
    // Camera tracks only (on the bound camera, or the bound virtual camera of the rig); a
    // negative value leaves the field of view alone.
    float fieldOfView = -1.0f;
};

struct ActivationClip {
    float start = 0.0f;
    float end = 0.0f;
};

struct SignalMarker {
    float time = 0.0f;
    std::string name;
};

// What an activation track leaves behind when the play ends or stops.
enum class PostPlayback { Revert, Active, Inactive, LeaveAsIs };

struct TimelineTrack {
    std::string name;
    TrackKind kind = TrackKind::Activation;
    // Path of the bound object: under the director's object first, else from a scene root
    // ("BigCity/Cameras/dockCam"). Inactive objects are found too.
    std::string binding;
    std::vector<ActivationClip> clips;
    PostPlayback postPlayback = PostPlayback::Revert;
    std::vector<PoseKey> keys;  // sorted by time
    std::vector<SignalMarker> markers;
};

class TimelineAsset {
public:
    std::string name;
    std::vector<TimelineTrack> tracks;
    // 0 = the latest clip end, key or marker.
    float duration = 0.0f;

    float Duration() const;
    const TimelineTrack* FindTrack(const std::string& trackName) const;

    // Reads the asset; null, with the reason in `error`, when the document is malformed.
    static std::shared_ptr<TimelineAsset> FromJson(const nlohmann::json& doc, std::string* error = nullptr);

    // The pose of a keyed track at time t: positions on a smooth curve through the keys,
    // rotations slerped, the field of view eased linearly; held before the first and after the
    // last key. False when the track has no keys.
    static bool Sample(const TimelineTrack& track, float t, PoseKey& out);
};

enum class PlayState { Stopped, Playing, Paused };

class PlayableDirector : public Component {
public:
    std::shared_ptr<TimelineAsset> playableAsset;
    bool playOnAwake = false;
    // Real time instead of game time (plays through a frozen time scale).
    bool unscaledTime = false;

    // Raised once when a play reaches its end (bind the cut scene's "done" here).
    Event<> endSignal;
    // Raised as the playhead passes each signal marker, with its name.
    Event<const std::string&> signalReceived;

    void Play();
    void Play(std::shared_ptr<TimelineAsset> asset);
    // Ends the play where it is: activation tracks apply their post-playback state.
    void Stop();
    void Pause();
    void Resume();
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    double time() const { return time_; }
    double duration() const { return playableAsset ? playableAsset->Duration() : 0.0; }
    // Moves the playhead and evaluates there (no signals fire for the jump).
    void SetTime(double t);

    // Binds a track (by name) to an object, over its binding path.
    void SetGenericBinding(const std::string& trackName, GameObject* target);
    GameObject* GetGenericBinding(const std::string& trackName) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Bound {
        Ref<GameObject> target;
        bool wasActive = false;
    };
    struct Explicit {
        std::string track;
        Ref<GameObject> target;
    };
    GameObject* Resolve(const TimelineTrack& track) const;
    void Evaluate(double t);
    void FireSignals(double from, double to);
    void Finish(bool reachedEnd);

    std::vector<Explicit> explicit_;
    std::vector<Bound> bound_;
    std::shared_ptr<TimelineAsset> playing_;
    PlayState state_ = PlayState::Stopped;
    double time_ = 0.0;
};

}  // namespace engine
