/*
 * Steps the tweens and motions of a world and offers library-wide operations over them. The
 * factories register each new tween through Get, which finds or creates the world's runner, and
 * Add appends it to the list that Animate walks. Kills, completions and queries work on Live
 * instead, a fresh copy of the tweens that are active and outside a sequence. They look the runner
 * up without creating it, so with no world or runner they find nothing. Animate removes ended
 * entries only after its walk, which keeps indices valid while callbacks run.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <utility>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"

namespace engine {
namespace {

// Runners outlive nothing but their world: a world that dies leaves its runner unreachable
// (it is no longer in any system list), and a new world at the same address gets a new one.
std::vector<std::pair<World*, std::unique_ptr<TweenRunner>>>& Owned() {
    static std::vector<std::pair<World*, std::unique_ptr<TweenRunner>>> owned;
    return owned;
}

// Matches are gathered before anything is killed or completed, so a callback that registers or
// ends tweens cannot disturb the matching. The held pointers keep each hit alive until its turn,
// and the result counts hits, even one that an earlier callback already ended.
template <class Pred>
int ActOn(Pred pred, bool complete) {
    World* w = World::Current();
    if (!w) return 0;
    auto* runner = w->GetSystem<TweenRunner>();
    if (!runner) return 0;
    std::vector<TweenPtr> hits;
    for (auto& t : runner->Live())
        if (pred(*t)) hits.push_back(t);
    for (auto& t : hits) {
        if (complete) t->Complete();
        else t->Kill();
    }
    return static_cast<int>(hits.size());
}

}  // namespace

TweenRunner& TweenRunner::Get() {
    World& world = World::Get();
    if (auto* r = world.GetSystem<TweenRunner>()) return *r;
    auto& owned = Owned();
    // The lookup above found no runner in this world, so an entry under its address is left from
    // an earlier one and is dropped.
    owned.erase(std::remove_if(owned.begin(), owned.end(), [&](auto& p) { return p.first == &world; }), owned.end());
    owned.emplace_back(&world, std::make_unique<TweenRunner>());
    TweenRunner* runner = owned.back().second.get();
    world.AddSystem(runner);
    return *runner;
}

void TweenRunner::Add(TweenPtr tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

void TweenRunner::Add(std::shared_ptr<MotionState> motion) {
    if (motion) motions_.push_back(std::move(motion));
}

void TweenRunner::Animate(float dt, float unscaledDt) {
    // Only what existed when the step began advances: tweens made by callbacks wait a frame.
    const size_t tweenCount = tweens_.size();
    for (size_t i = 0; i < tweenCount && i < tweens_.size(); ++i) {
        // A copy of the pointer, because a callback inside Update may add tweens and make the
        // vector reallocate.
        TweenPtr t = tweens_[i];
        if (!t->IsPlaying() || t->inSequence()) continue;
        t->Update(t->unscaled() ? unscaledDt : dt);
    }
    // A tween that joined a sequence leaves this list here, as the loop above already refuses to
    // step it.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenPtr& t) { return !t->IsActive() || t->inSequence(); }),
                  tweens_.end());

    const size_t motionCount = motions_.size();
    for (size_t i = 0; i < motionCount && i < motions_.size(); ++i) {
        auto m = motions_[i];
        if (m->done) continue;
        m->elapsed += m->unscaled ? unscaledDt : dt;
        if (m->elapsed < m->delay) continue;
        // elapsed counts the delay too: with a delay of 0.5, a duration of 2 and elapsed at 1.5, t
        // is (1.5 - 0.5) / 2 = 0.5. A zero duration gives t = 1 and finishes on the first step
        // past the delay.
        const double t = m->duration > 0.0f ? (m->elapsed - m->delay) / m->duration : 1.0;
        const bool finished = t >= 1.0;
        const float p = EaseEvaluate(m->ease, static_cast<float>(std::min(t, 1.0)));
        // The last step passes the exact end value, whatever the ease returns for 1.
        if (m->onValue) m->onValue(finished ? m->to : m->from + (m->to - m->from) * p);
        if (m->done) continue;  // cancelled by its own value callback
        if (finished) {
            m->done = true;
            if (m->onComplete) {
                auto fn = std::move(m->onComplete);
                m->onComplete = nullptr;
                fn();
            }
        }
    }
    motions_.erase(std::remove_if(motions_.begin(), motions_.end(), [](auto& m) { return m->done; }), motions_.end());
}

std::vector<TweenPtr> TweenRunner::Live() const {
    std::vector<TweenPtr> out;
    for (auto& t : tweens_)
        if (t->IsActive() && !t->inSequence()) out.push_back(t);
    return out;
}

size_t TweenRunner::TweenCount() const { return Live().size(); }
size_t TweenRunner::MotionCount() const {
    return static_cast<size_t>(std::count_if(motions_.begin(), motions_.end(), [](auto& m) { return !m->done; }));
}

int Tweens::Kill(const void* target, bool complete) {
    if (!target) return 0;
    return ActOn([target](const Tween& t) { return t.target() == target; }, complete);
}
int Tweens::KillById(const std::string& id, bool complete) {
    return ActOn([&id](const Tween& t) { return t.HasId(id); }, complete);
}
int Tweens::KillById(const void* id, bool complete) {
    if (!id) return 0;
    return ActOn([id](const Tween& t) { return t.HasId(id); }, complete);
}
int Tweens::Complete(const void* target) { return Kill(target, true); }
int Tweens::CompleteById(const std::string& id) { return KillById(id, true); }
int Tweens::CompleteById(const void* id) { return KillById(id, true); }
void Tweens::KillAll() { ActOn([](const Tween&) { return true; }, false); }
bool Tweens::IsTweening(const void* target) {
    World* w = World::Current();
    auto* runner = w ? w->GetSystem<TweenRunner>() : nullptr;
    if (!runner || !target) return false;
    for (auto& t : runner->Live())
        if (t->target() == target && t->IsPlaying()) return true;
    return false;
}
int Tweens::PlayingCount() {
    World* w = World::Current();
    auto* runner = w ? w->GetSystem<TweenRunner>() : nullptr;
    return runner ? static_cast<int>(runner->TweenCount()) : 0;
}

std::shared_ptr<Sequence> Tweens::NewSequence() { return Register(std::make_shared<Sequence>()); }

TweenPtr Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // Getter and setter share this cell, which keeps the last value written. From fixes the start
    // below, so Begin does not read it.
    auto value = std::make_shared<float>(from);
    auto t = std::make_shared<Tweener<float>>([value] { return *value; },
                                              [value, fn = std::move(onValue)](const float& v) {
                                                  *value = v;
                                                  if (fn) fn(v);
                                              },
                                              to, duration);
    t->From(from);
    return Register(t);
}

TweenPtr Tweens::DelayedCall(float delay, std::function<void()> fn) {
    auto t = std::make_shared<CallbackTween>();
    // The tween has no length and its Apply does nothing; fn runs as the completion handler once
    // the delay is over.
    t->SetDelay(delay).OnComplete(std::move(fn));
    return Register(t);
}

}  // namespace engine
