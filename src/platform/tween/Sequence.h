#pragma once
// A timeline of tweens: appended ones run one after another, joined ones with the previous,
// inserted ones at a fixed time. The children stop advancing on their own once added.
#include <vector>

#include "platform/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() : Tween(0.0f) { ease_ = Ease::Linear; }

    Sequence& Append(const TweenPtr& tween);
    Sequence& Join(const TweenPtr& tween);
    Sequence& Insert(float atSeconds, const TweenPtr& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float atSeconds, Callback fn);
    size_t childCount() const { return children_.size(); }

protected:
    void Apply(float) override {}
    void ApplyAt(int loopIndex, double local01) override;
    void OnKilledSilently() override;

private:
    struct Child {
        double at;
        TweenPtr tween;
    };
    void Add(double at, const TweenPtr& tween);
    std::vector<Child> children_;
    double lastAppendStart_ = 0.0;
    int currentLoop_ = 0;
};

}  // namespace engine
