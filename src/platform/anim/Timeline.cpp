/*
 * Loads timelines from JSON and plays them on scene objects. Parsing stops at the first bad entry
 * and returns null with a message, and it sorts keys and markers by time, which sampling and
 * signal order rely on. Play resolves each track to a target once and stores the results in a list
 * parallel to the tracks. Update then moves the clock, poses the targets, fires the markers passed
 * and finishes at the end. Finishing applies the after-play rule of activation tracks before the
 * bindings are dropped.
 */
#include "platform/anim/Timeline.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/anim/CameraRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

using nlohmann::json;

bool Number(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // Infinities, NaN and magnitudes above 1e7 are refused here, so later time and position
    // arithmetic starts from finite values. On failure out keeps its value, which lets callers
    // preset a default.
    if (!std::isfinite(v) || std::fabs(v) > 1e7) return false;
    out = static_cast<float>(v);
    return true;
}

bool Vec3Of(const json& j, Vector3& out) {
    // On failure out may already hold the first components, so callers must discard it; FromJson
    // does so by failing the whole load.
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!Number(j[static_cast<size_t>(i)], out[i])) return false;
    return true;
}

std::shared_ptr<TimelineAsset> Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return nullptr;
}

// Cubic through p0 at u = 0 and p1 at u = 1. The tangents are in units per second, so span scales
// them to the segment; without it, long and short segments would not match in speed at a shared
// key.
Vector3 Hermite(const Vector3& p0, const Vector3& m0, const Vector3& p1, const Vector3& m1, float span, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * span * m0 + (-2 * u3 + 3 * u2) * p1 +
           (u3 - u2) * span * m1;
}

// Slope at key i from its neighbours' times, so uneven key spacing keeps the speed smooth.
Vector3 Tangent(const std::vector<PoseKey>& k, size_t i) {
    // The first and last keys have one neighbour, so the clamped index falls back to a one-sided
    // slope. For keys at 0, 1 and 4 s with x = 0, 2 and 8, the middle slope is 8 / 4 = 2 per
    // second.
    const size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, k.size() - 1);
    const float dt = k[b].time - k[a].time;
    return dt > 1e-6f ? (k[b].position - k[a].position) / dt : Vector3(0.0f);
}

}  // namespace

float TimelineAsset::Duration() const {
    // A positive authored duration wins, even when it is shorter than the content; 0 means the
    // latest clip end, key or marker decides.
    if (duration > 0.0f) return duration;
    float d = 0.0f;
    for (auto& t : tracks) {
        for (auto& c : t.clips) d = std::max(d, c.end);
        for (auto& k : t.keys) d = std::max(d, k.time);
        for (auto& m : t.markers) d = std::max(d, m.time);
    }
    return d;
}

// Returns the first track of that name. The pointer leads into tracks, so changing that vector can
// invalidate it.
const TimelineTrack* TimelineAsset::FindTrack(const std::string& trackName) const {
    for (auto& t : tracks)
        if (t.name == trackName) return &t;
    return nullptr;
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const json& doc, std::string* error) {
    if (!doc.is_object()) return Fail(error, "a timeline is an object");
    auto asset = std::make_shared<TimelineAsset>();
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) return Fail(error, "'name' is not text");
        asset->name = doc["name"].get<std::string>();
    }
    if (doc.contains("duration") && (!Number(doc["duration"], asset->duration) || asset->duration < 0.0f))
        return Fail(error, "'duration' is not a non-negative number");
    if (!doc.contains("tracks") || !doc["tracks"].is_array()) return Fail(error, "'tracks' is missing");
    for (size_t i = 0; i < doc["tracks"].size(); ++i) {
        const json& tj = doc["tracks"][i];
        const std::string where = "track " + std::to_string(i);
        if (!tj.is_object() || !tj.contains("type") || !tj["type"].is_string())
            return Fail(error, where + ": no 'type'");
        TimelineTrack t;
        const std::string type = tj["type"].get<std::string>();
        if (type == "activation") t.kind = TrackKind::Activation;
        else if (type == "camera") t.kind = TrackKind::Camera;
        else if (type == "actor") t.kind = TrackKind::Actor;
        else if (type == "signal") t.kind = TrackKind::Signal;
        else return Fail(error, where + ": unknown type '" + type + "'");
        if (tj.contains("name") && !tj["name"].is_string()) return Fail(error, where + ": 'name' is not text");
        // A nameless track is called by its type and index, such as camera2 for the third entry,
        // so explicit bindings, which go by track name, can still reach it.
        t.name = tj.value("name", type + std::to_string(i));
        if (tj.contains("binding")) {
            if (!tj["binding"].is_string()) return Fail(error, where + ": 'binding' is not text");
            t.binding = tj["binding"].get<std::string>();
        }
        // Signal tracks act on no object, so they alone may go without a binding.
        if (t.kind != TrackKind::Signal && t.binding.empty()) return Fail(error, where + ": no 'binding'");
        if (t.kind == TrackKind::Activation) {
            if (!tj.contains("clips") || !tj["clips"].is_array()) return Fail(error, where + ": no 'clips'");
            for (auto& cj : tj["clips"]) {
                ActivationClip c;
                // A clip with start equal to end is accepted but covers no time, since Evaluate
                // treats the end as exclusive.
                if (!cj.is_array() || cj.size() != 2 || !Number(cj[0], c.start) || !Number(cj[1], c.end) ||
                    c.start < 0.0f || c.end < c.start)
                    return Fail(error, where + ": a clip is not [start, end] with 0 <= start <= end");
                t.clips.push_back(c);
            }
            const std::string post = tj.value("postPlayback", std::string("revert"));
            if (post == "revert") t.postPlayback = PostPlayback::Revert;
            else if (post == "active") t.postPlayback = PostPlayback::Active;
            else if (post == "inactive") t.postPlayback = PostPlayback::Inactive;
            else if (post == "leave") t.postPlayback = PostPlayback::LeaveAsIs;
            else return Fail(error, where + ": unknown postPlayback '" + post + "'");
        } else if (t.kind == TrackKind::Signal) {
            if (!tj.contains("markers") || !tj["markers"].is_array()) return Fail(error, where + ": no 'markers'");
            for (auto& mj : tj["markers"]) {
                SignalMarker m;
                if (!mj.is_object() || !mj.contains("t") || !Number(mj["t"], m.time) || m.time < 0.0f ||
                    !mj.contains("name") || !mj["name"].is_string())
                    return Fail(error, where + ": a marker needs 't' >= 0 and a 'name'");
                m.name = mj["name"].get<std::string>();
                t.markers.push_back(m);
            }
            // Stable, so markers at the same time fire in the order they are listed.
            std::stable_sort(t.markers.begin(), t.markers.end(),
                             [](const SignalMarker& a, const SignalMarker& b) { return a.time < b.time; });
        } else {
            if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
                return Fail(error, where + ": no 'keys'");
            for (auto& kj : tj["keys"]) {
                PoseKey k;
                Vector3 euler{0.0f};
                if (!kj.is_object() || !kj.contains("t") || !Number(kj["t"], k.time) || k.time < 0.0f)
                    return Fail(error, where + ": a key needs 't' >= 0");
                if (!kj.contains("position") || !Vec3Of(kj["position"], k.position))
                    return Fail(error, where + ": a key needs 'position' [x, y, z]");
                if (kj.contains("rotation")) {
                    if (!Vec3Of(kj["rotation"], euler)) return Fail(error, where + ": 'rotation' is not [x, y, z]");
                    k.rotation = Quat::Euler(euler);
                }
                if (kj.contains("fov")) {
                    if (t.kind != TrackKind::Camera) return Fail(error, where + ": 'fov' is for camera tracks");
                    // Nan and infinity were already refused by Number; the range keeps the view
                    // angle above zero and below 180 degrees, where a perspective projection
                    // breaks down.
                    if (!Number(kj["fov"], k.fieldOfView) || k.fieldOfView < 1.0f || k.fieldOfView > 179.0f)
                        return Fail(error, where + ": 'fov' is not between 1 and 179");
                }
                t.keys.push_back(k);
            }
            // Sample searches in time order. Two keys at the same time keep their listed order and
            // make a jump: the first is reached at that time, the second applies just after it.
            std::stable_sort(t.keys.begin(), t.keys.end(),
                             [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
        }
        asset->tracks.push_back(std::move(t));
    }
    return asset;
}

// Holds the first key before the range and the last key after it, and interpolates between. It
// returns false only for a track without keys.
bool TimelineAsset::Sample(const TimelineTrack& track, float t, PoseKey& out) {
    const auto& k = track.keys;
    if (k.empty()) return false;
    if (t <= k.front().time || k.size() == 1) {
        out = k.front();
        out.time = t;
        return true;
    }
    if (t >= k.back().time) {
        out = k.back();
        out.time = t;
        return true;
    }
    // The checks above leave t strictly between the first and last key, so the search stops at a
    // valid index with k[i - 1] before t.
    size_t i = 1;
    while (i < k.size() && k[i].time < t) ++i;
    const PoseKey& a = k[i - 1];
    const PoseKey& b = k[i];
    const float span = b.time - a.time;
    // Keys practically at the same time would divide by almost zero, so the later key is taken
    // whole.
    const float u = span > 1e-6f ? (t - a.time) / span : 1.0f;
    out.time = t;
    out.position = Hermite(a.position, Tangent(k, i - 1), b.position, Tangent(k, i), span, u);
    out.rotation = Quat::Slerp(a.rotation, b.rotation, u);
    // A negative field of view marks a key that has none. Between 60 and 40 at u = 0.25 the result
    // is 55; with only one side set, that value is held across the segment.
    if (a.fieldOfView >= 0.0f && b.fieldOfView >= 0.0f) out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * u;
    else out.fieldOfView = a.fieldOfView >= 0.0f ? a.fieldOfView : b.fieldOfView;
    return true;
}

void PlayableDirector::Start() {
    // A director that was already started by a call to Play is not restarted from zero here.
    if (playOnAwake && state_ == PlayState::Stopped) Play();
}

void PlayableDirector::Play(std::shared_ptr<TimelineAsset> asset) {
    playableAsset = std::move(asset);
    Play();
}

// Looks in order at explicit bindings, the director's own children, then root objects. An explicit
// entry ends the search even when its target is gone; the path is not tried as a fallback.
GameObject* PlayableDirector::Resolve(const TimelineTrack& track) const {
    for (auto& e : explicit_)
        if (e.track == track.name) return e.target.Get();
    if (track.binding.empty()) return nullptr;
    if (GameObject* under = gameObject()->FindChild(track.binding)) return under;
    std::string_view path = track.binding;
    const auto slash = path.find('/');
    // For Stage/Door, root is Stage and the rest, Door, is looked up beneath it; without a slash
    // the whole path is the root name.
    const std::string_view root = path.substr(0, slash);
    // Several roots may share a name, so a root without the wanted child does not end the search.
    for (GameObject* o : World::Get().Objects()) {
        if (!o->IsAlive() || o->parent() || o->name() != root) continue;
        if (slash == std::string_view::npos) return o;
        if (GameObject* c = o->FindChild(path.substr(slash + 1))) return c;
    }
    return nullptr;
}

void PlayableDirector::Play() {
    if (!playableAsset) {
        Debug::LogWarning("PlayableDirector on '" + gameObject()->name() + "': nothing to play");
        return;
    }
    // The running playback must finish first: it may restore active flags, and wasActive below has
    // to record the restored state, not the one the old timeline imposed.
    if (state_ != PlayState::Stopped) Finish(false);
    // Playback holds its own reference, so assigning playableAsset meanwhile takes effect only at
    // the next Play.
    playing_ = playableAsset;
    bound_.clear();
    for (auto& track : playing_->tracks) {
        Bound b;
        if (track.kind != TrackKind::Signal) {
            GameObject* target = Resolve(track);
            if (!target)
                Debug::LogWarning("Timeline '" + playing_->name + "': track '" + track.name + "' finds no '" +
                                  track.binding + "'");
            b.target = target;
            b.wasActive = target && target->activeSelf();
        }
        // Signal tracks and tracks without a target get an entry too, which keeps bound_
        // index-aligned with the tracks.
        bound_.push_back(std::move(b));
    }
    state_ = PlayState::Playing;
    time_ = 0.0;
    Evaluate(0.0);
    // The interval excludes its start, so starting at -1 lets markers at time 0 fire.
    FireSignals(-1.0, 0.0);
}

void PlayableDirector::Stop() {
    if (state_ == PlayState::Stopped) return;
    Finish(false);
}

void PlayableDirector::Pause() {
    // Targets keep the pose of the last evaluation, and the clock stands still because Update
    // leaves early in any state but Playing.
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::SetTime(double t) {
    // Clamping would let a NaN through, and it would then stay in the clock.
    if (!std::isfinite(t)) return;
    time_ = std::clamp(t, 0.0, duration());
    // Poses the targets at once, also while paused. Markers jumped over do not fire, because the
    // next Update counts from the new time.
    if (state_ != PlayState::Stopped) Evaluate(time_);
}

// Keeps one entry per track name. Targets are resolved in Play, so a change during playback shows
// only when the timeline is played again.
void PlayableDirector::SetGenericBinding(const std::string& trackName, GameObject* target) {
    for (auto& e : explicit_)
        if (e.track == trackName) {
            e.target = target;
            return;
        }
    explicit_.push_back({trackName, target});
}

// Resolves afresh against playableAsset, so during playback the answer can differ from the target
// that Play bound.
GameObject* PlayableDirector::GetGenericBinding(const std::string& trackName) const {
    for (auto& e : explicit_)
        if (e.track == trackName) return e.target.Get();
    if (playableAsset)
        if (const TimelineTrack* t = playableAsset->FindTrack(trackName)) return Resolve(*t);
    return nullptr;
}

void PlayableDirector::Update() {
    if (state_ != PlayState::Playing || !playing_) return;
    const double dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double end = playing_->Duration();
    // A negative step counts as zero, so Update does not run the clock backwards.
    const double next = time_ + std::max(0.0, dt);
    const double from = time_;
    // Clamping makes the last frame land exactly on the end: from 4.99 with a step of 0.02 and an
    // end of 5, the clock reads 5 and a marker at 5 still fires.
    time_ = std::min(next, end);
    Evaluate(time_);
    FireSignals(from, time_);
    if (state_ == PlayState::Playing && next >= end) Finish(true);
}

void PlayableDirector::Evaluate(double t) {
    if (!playing_) return;
    const float ft = static_cast<float>(t);
    for (size_t i = 0; i < playing_->tracks.size() && i < bound_.size(); ++i) {
        const TimelineTrack& track = playing_->tracks[i];
        GameObject* target = bound_[i].target.Get();
        if (!target) continue;
        switch (track.kind) {
            case TrackKind::Activation: {
                bool on = false;
                // The end is exclusive, so clips 1 to 2 and 2 to 3 join without a gap or an
                // overlap at 2.
                for (auto& c : track.clips) on = on || (ft >= c.start && ft < c.end);
                // Set only on a change, so a clip that stays on does not activate its target again
                // every frame.
                if (target->activeSelf() != on) target->SetActive(on);
                break;
            }
            case TrackKind::Camera:
            case TrackKind::Actor: {
                PoseKey pose;
                if (!TimelineAsset::Sample(track, ft, pose)) break;
                target->transform().SetPositionAndRotation(pose.position, pose.rotation);
                // Tracks whose keys carry no field of view leave the target's own value alone.
                if (track.kind == TrackKind::Camera && pose.fieldOfView > 0.0f) {
                    // A virtual camera of the rig (the brain shows it) or a real camera.
                    if (auto* vcam = target->GetComponent<VirtualCamera>()) vcam->fieldOfView = pose.fieldOfView;
                    if (auto* cam = target->GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
                }
                break;
            }
            case TrackKind::Signal: break;
        }
    }
}

void PlayableDirector::FireSignals(double from, double to) {
    if (!playing_) return;
    // A handler may stop the director and reset playing_; this copy keeps the tracks alive while
    // the loop walks them.
    auto asset = playing_;
    for (auto& track : asset->tracks) {
        if (track.kind != TrackKind::Signal) continue;
        // Start exclusive, end inclusive: a marker at 1.1 fires in the step from 1.0 to 1.1 and
        // not again from 1.1 to 1.2.
        for (auto& m : track.markers)
            if (m.time > from && m.time <= to) {
                signalReceived.Invoke(m.name);
                // Once a handler has stopped playback or switched to another asset, the remaining
                // markers of this one are dropped.
                if (playing_ != asset || state_ == PlayState::Stopped) return;
            }
    }
}

void PlayableDirector::Finish(bool reachedEnd) {
    if (playing_)
        for (size_t i = 0; i < playing_->tracks.size() && i < bound_.size(); ++i) {
            const TimelineTrack& track = playing_->tracks[i];
            GameObject* target = bound_[i].target.Get();
            // Only activation tracks are settled here; camera and actor targets stay in the last
            // pose they were given.
            if (!target || track.kind != TrackKind::Activation) continue;
            switch (track.postPlayback) {
                case PostPlayback::Revert: target->SetActive(bound_[i].wasActive); break;
                case PostPlayback::Active: target->SetActive(true); break;
                case PostPlayback::Inactive: target->SetActive(false); break;
                case PostPlayback::LeaveAsIs: break;
            }
        }
    state_ = PlayState::Stopped;
    playing_.reset();
    bound_.clear();
    // Sent last, with the director already stopped and cleared, so a handler can call Play and
    // start afresh. Stop and a restart pass false and send nothing.
    if (reachedEnd) endSignal.Invoke();
}

// Drops the playback without applying the after-play rules or sending endSignal, so targets stay
// as they are.
void PlayableDirector::OnDestroy() {
    state_ = PlayState::Stopped;
    playing_.reset();
    bound_.clear();
}

}  // namespace engine
