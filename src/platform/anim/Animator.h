#pragma once
// Named states playing clips of transform curves, with parameters, transitions on them and
// cross-fades. Humanoid rigs also name their bones, so code can address a bone by its id.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/math/AnimationCurve.h"

namespace engine {

enum class HumanBodyBones {
    Hips, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot, Spine, Chest, Neck, Head,
    LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm, LeftHand, RightHand,
    LastBone
};

enum class AnimatedProperty { PositionX, PositionY, PositionZ, EulerX, EulerY, EulerZ, ScaleX, ScaleY, ScaleZ };

struct AnimationClip {
    struct Binding {
        std::string path;  // from the animator's object; empty is the object itself
        AnimatedProperty property = AnimatedProperty::PositionX;
        AnimationCurve curve;
    };
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<Binding> bindings;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.25f;
    // When set, waits until the source state played to this normalised time.
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

class Animator : public Component {
public:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;  // may be empty (a state that holds the pose)
        float speed = 1.0f;
    };

    std::string defaultState;
    float speed = 1.0f;
    // Raised with the state's name whenever a state is entered (play, cross-fade, transition).
    Event<std::string> stateEntered;

    void AddState(State state);
    void AddParameter(const std::string& name, AnimatorParameterType type);
    void AddTransition(AnimatorTransition t);
    bool HasState(const std::string& name) const;

    void SetFloat(const std::string& name, float v);
    void SetInteger(const std::string& name, int v);
    void SetBool(const std::string& name, bool v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;

    // An unknown state logs a warning and changes nothing.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    void CrossFade(const std::string& state, float duration);
    const std::string& currentState() const { return current_.name; }
    float normalizedTime() const;
    bool IsInTransition() const { return !previous_.name.empty(); }

    // Humanoid bones.
    void SetBone(HumanBodyBones bone, GameObject* g);
    GameObject* GetBoneTransform(HumanBodyBones bone) const;

    // Advances by dt and writes the pose (the component does this each frame).
    void Advance(float dt);

    void OnEnable() override;
    void Update() override;

private:
    struct Playing {
        std::string name;
        float time = 0.0f;
    };
    struct Param {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0.0f;
    };
    const State* Find(const std::string& name) const;
    void Enter(const std::string& name, float fade);
    void Sample(const State& s, float time, float weight);
    bool ConditionsHold(const AnimatorTransition& t) const;
    Param* Parameter(const std::string& name, AnimatorParameterType type);

    std::vector<State> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, Param> params_;
    std::map<HumanBodyBones, Ref<GameObject>> bones_;
    Playing current_;
    Playing previous_;
    float fade_ = 0.0f;
    float fadeTime_ = 0.0f;
};

}  // namespace engine
