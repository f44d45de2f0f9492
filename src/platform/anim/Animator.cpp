/*
 * Plays named states by writing their clips' curves into the transforms under the animator's
 * object. Each frame Advance takes at most one transition whose conditions hold, moves the clocks
 * and samples the pose. Enter is the one place that switches states: it fills current_, and for a
 * fade keeps the outgoing state in previous_ until the blend is complete. Parameters have to be
 * added before they are set, since a setter drops an unknown name with a warning.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/time/Time.h"

namespace engine {

// The first state added becomes the default unless one was named already. With duplicate names
// Find answers the earliest.
void Animator::AddState(State state) {
    if (defaultState.empty()) defaultState = state.name;
    states_.push_back(std::move(state));
}
void Animator::AddParameter(const std::string& name, AnimatorParameterType type) { params_[name] = Param{type, 0.0f}; }
void Animator::AddTransition(AnimatorTransition t) { transitions_.push_back(std::move(t)); }
bool Animator::HasState(const std::string& name) const { return Find(name) != nullptr; }

const Animator::State* Animator::Find(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

Animator::Param* Animator::Parameter(const std::string& name, AnimatorParameterType type) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        Debug::LogWarning("Animator on '" + gameObject()->name() + "' has no parameter '" + name + "'");
        return nullptr;
    }
    if (it->second.type != type) {
        Debug::LogWarning("Animator parameter '" + name + "' is of another type");
        return nullptr;
    }
    return &it->second;
}

void Animator::SetFloat(const std::string& n, float v) {
    if (auto* p = Parameter(n, AnimatorParameterType::Float)) p->value = v;
}
// Every parameter type shares one float slot, so whole numbers are exact only up to 16777216 in
// size.
void Animator::SetInteger(const std::string& n, int v) {
    if (auto* p = Parameter(n, AnimatorParameterType::Int)) p->value = static_cast<float>(v);
}
void Animator::SetBool(const std::string& n, bool v) {
    if (auto* p = Parameter(n, AnimatorParameterType::Bool)) p->value = v ? 1.0f : 0.0f;
}
// The trigger stays raised until Advance takes a transition that has it as a condition, or
// ResetTrigger lowers it.
void Animator::SetTrigger(const std::string& n) {
    if (auto* p = Parameter(n, AnimatorParameterType::Trigger)) p->value = 1.0f;
}
void Animator::ResetTrigger(const std::string& n) {
    if (auto* p = Parameter(n, AnimatorParameterType::Trigger)) p->value = 0.0f;
}
// Reads a parameter of any type as a number; an unknown name gives 0 without a warning, so an
// IfNot condition on it holds.
float Animator::GetFloat(const std::string& n) const {
    auto it = params_.find(n);
    return it == params_.end() ? 0.0f : it->second.value;
}
int Animator::GetInteger(const std::string& n) const { return static_cast<int>(std::lround(GetFloat(n))); }
bool Animator::GetBool(const std::string& n) const { return GetFloat(n) != 0.0f; }

void Animator::Play(const std::string& state, float normalizedTime) {
    const State* s = Find(state);
    if (!s) {
        Debug::LogWarning("Animator on '" + gameObject()->name() + "' has no state '" + state + "'");
        return;
    }
    Enter(state, 0.0f);
    // Set after Enter, which starts the clock at 0. A start of 0.5 in a 2-second clip means 1
    // second.
    current_.time = s->clip ? normalizedTime * s->clip->length : 0.0f;
    Sample(*s, current_.time, 1.0f);
}

void Animator::CrossFade(const std::string& state, float duration) {
    if (!Find(state)) {
        Debug::LogWarning("Animator on '" + gameObject()->name() + "' has no state '" + state + "'");
        return;
    }
    // Only the state changes here; the pose follows at the next Advance. A duration of 0 or less
    // switches without a blend.
    Enter(state, duration);
}

void Animator::Enter(const std::string& name, float fade) {
    if (fade > 0.0f && !current_.name.empty()) {
        // Only one outgoing state is kept, so a switch in mid-fade drops the older one and fades
        // from the state that was coming in.
        previous_ = current_;
        fadeTime_ = fade;
        fade_ = 0.0f;
    } else {
        previous_ = {};
    }
    current_ = {name, 0.0f};
    stateEntered.Invoke(name);
}

// Not wrapped for loops: 5 seconds into a 2-second clip is 2.5, so an exit time above 1 can wait
// for several rounds. A state without a clip stays at 0 and never reaches a positive exit time.
float Animator::normalizedTime() const {
    const State* s = Find(current_.name);
    if (!s || !s->clip || s->clip->length <= 0.0f) return 0.0f;
    return current_.time / s->clip->length;
}

// All conditions must hold, and the exit time too when set; a transition with neither fires at
// once.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        const float v = GetFloat(c.parameter);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    return true;
}

void Animator::SetBone(HumanBodyBones bone, GameObject* g) { bones_[bone] = g; }
// Answers the bone's object, not its Transform; null for a bone that was not set.
GameObject* Animator::GetBoneTransform(HumanBodyBones bone) const {
    auto it = bones_.find(bone);
    return it == bones_.end() ? nullptr : it->second.Get();
}

void Animator::Sample(const State& s, float time, float weight) {
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    float t = time;
    // At 5 seconds a looping 2-second clip is read at 1, and one that does not loop holds its end
    // at 2.
    if (clip.loop && clip.length > 0.0f) t = std::fmod(time, clip.length);
    else t = std::min(time, clip.length);
    struct Pose {
        Transform* tr;
        Vector3 pos, euler, scale;
        bool hasEuler = false;
    };
    std::vector<Pose> poses;
    auto poseOf = [&](const std::string& path) -> Pose* {
        Transform* tr = path.empty() ? &transform() : transform().Find(path);
        if (!tr) return nullptr;
        for (auto& p : poses)
            if (p.tr == tr) return &p;
        // Starting from the present values keeps the axes that have no curve. The returned pointer
        // is good only until the next push_back, so each binding finishes with it before asking
        // again.
        poses.push_back({tr, tr->localPosition(), tr->localEulerAngles(), tr->localScale()});
        return &poses.back();
    };
    for (auto& b : clip.bindings) {
        Pose* p = poseOf(b.path);
        if (!p) continue;
        const float v = b.curve.Evaluate(t);
        // Relies on AnimatedProperty listing X, Y, Z in threes: EulerY is 4, so 4 / 3 = 1 picks
        // the angles and 4 % 3 = 1 the Y axis.
        const int axis = static_cast<int>(b.property) % 3;
        switch (static_cast<int>(b.property) / 3) {
            case 0: p->pos[axis] = v; break;
            case 1: p->euler[axis] = v; p->hasEuler = true; break;
            default: p->scale[axis] = v; break;
        }
    }
    for (auto& p : poses) {
        p.tr->SetLocalPosition(Vec3::Lerp(p.tr->localPosition(), p.pos, weight));
        // Rotation is written only when an angle curve exists, which leaves other rotations free
        // of a round trip through Euler angles.
        if (p.hasEuler) p.tr->SetLocalRotation(Quat::Slerp(p.tr->localRotation(), Quat::Euler(p.euler), weight));
        p.tr->SetLocalScale(Vec3::Lerp(p.tr->localScale(), p.scale, weight));
    }
}

void Animator::OnEnable() {
    // Enabling again keeps the state and its time, as the name is no longer empty.
    if (current_.name.empty() && !defaultState.empty()) Enter(defaultState, 0.0f);
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Advance(float dt) {
    if (current_.name.empty() && !defaultState.empty()) Enter(defaultState, 0.0f);  // states added after enabling
    if (current_.name.empty()) return;
    for (auto& t : transitions_) {
        // A transition into the current state is skipped; otherwise one from any state would
        // restart it every frame while its conditions held.
        if ((!t.from.empty() && t.from != current_.name) || t.to == current_.name) continue;
        if (!ConditionsHold(t)) continue;
        // Triggers are spent before Enter, so one raised by a stateEntered listener survives for
        // the next Advance.
        for (auto& c : t.conditions) {
            auto it = params_.find(c.parameter);
            if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0.0f;
        }
        Enter(t.to, t.duration);
        break;
    }
    const float step = dt * speed;
    const State* cur = Find(current_.name);
    if (!cur) return;
    current_.time += step * cur->speed;
    if (!previous_.name.empty()) {
        // The fade runs on plain dt, so it completes even when speed is 0.
        fade_ += dt;
        const State* prev = Find(previous_.name);
        if (prev) {
            previous_.time += step * prev->speed;
            Sample(*prev, previous_.time, 1.0f);
        }
        const float w = fadeTime_ > 0.0f ? Mathf::Clamp01(fade_ / fadeTime_) : 1.0f;
        // The outgoing pose was written in full first, and this one is blended over it. With a
        // fade of 0.25 and 0.1 elapsed the weight is 0.4, so a position going from 10 to 20 lands
        // on 14.
        Sample(*cur, current_.time, w);
        if (w >= 1.0f) previous_ = {};
    } else {
        Sample(*cur, current_.time, 1.0f);
    }
}

}  // namespace engine
