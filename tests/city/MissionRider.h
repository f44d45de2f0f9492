#pragma once
// A steering hand for mission rides: it holds the bike's keys each frame to ride along the
// city's lanes (or straight, off the streets) to a list of targets, slowing for sharp turns.
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "bike/TorquixBikeControllerPro.h"
#include "content/BigCityScene.h"
#include "platform/city/RoadGraph.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

class MissionRider {
public:
    MissionRider(testing_support::TestWorld& tw, TorquixBP_Pro::TorquixBikeControllerPro* bike) : tw_(tw), bike_(bike) {}
    ~MissionRider() { engine::Input::ReleaseAll(); }

    // Rides to `target`, along the lanes when `onRoads`; true once within `reach` of it or once
    // `done` holds, false after `maxSeconds`.
    bool RideTo(engine::Vector3 target, bool onRoads, double maxSeconds, std::function<bool()> done = {},
                float reach = 4.0f) {
        std::vector<engine::Vector3> points = onRoads ? Lanes(target) : std::vector<engine::Vector3>{};
        points.push_back(target);
        size_t next = 0;
        const int frames = static_cast<int>(maxSeconds * 30.0);
        for (int f = 0; f < frames; ++f, ++framesUsed_) {
            if (done && done()) return Release(true);
            if (!bike_ || !bike_->gameObject()) return Release(false);
            const engine::Vector3 at = Position();
            while (next + 1 < points.size() && Flat(points[next] - at) < 7.0f) ++next;
            if (next + 1 == points.size() && Flat(target - at) < reach) {
                if (!done) return Release(true);
                // A trigger ahead: ride on through it.
                points.push_back(target + Heading() * 30.0f);
                ++next;
                reach = 0.0f;
            }
            Steer(points[next]);
            tw_.Step(1.0 / 30.0);
        }
        return Release(false);
    }
    // Keeps riding from lane to lane, away from where the bike is, for `seconds`.
    void Roam(double seconds, std::function<bool()> done = {}) {
        const int end = framesUsed_ + static_cast<int>(seconds * 30.0);
        int hop = 0;
        while (framesUsed_ < end && !(done && done())) {
            // Far corners of the grid in turn: long runs on the streets.
            static const engine::Vector3 corners[] = {{480, 0, 480}, {-480, 0, 480}, {-480, 0, -480}, {480, 0, -480}};
            const int before = framesUsed_;
            RideTo(corners[hop++ % 4], true, (end - framesUsed_) / 30.0, done, 20.0f);
            if (framesUsed_ == before) ++framesUsed_;
        }
        Release(true);
    }

    engine::Vector3 Position() const { return bike_->transform().position(); }

private:
    static float Flat(engine::Vector3 v) {
        v.y = 0.0f;
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    engine::Vector3 Heading() const {
        engine::GameObject* r = bike_->bikeReferences.Rotator.Get();
        engine::Vector3 f = r ? r->transform().forward() : bike_->transform().forward();
        f.y = 0.0f;
        return f;
    }
    float Speed() const {
        engine::Rigidbody* rb = bike_->bikeReferences.BikeRb.Get();
        return rb ? Flat(rb->velocity()) : 0.0f;
    }
    std::vector<engine::Vector3> Lanes(const engine::Vector3& target) const {
        std::vector<engine::Vector3> out;
        BigCityLayout* city = BigCityLayout::Current();
        const engine::RoadGraph* g = city ? city->roadGraph.get() : nullptr;
        if (!g) return out;
        const engine::LanePoint from = g->NearestAligned(Position(), Heading(), 30.0f);
        const engine::LanePoint to = g->Nearest(target, 30.0f);
        engine::RoadRoute route;
        if (!from.valid() || !to.valid() || !g->FindRoute(from, to, route)) return out;
        for (size_t i = 0; i < route.lanes.size(); ++i) {
            const engine::RoadLane& lane = g->lane(route.lanes[i]);
            const float a = i == 0 ? route.startDistance : 0.0f;
            const float b = i + 1 == route.lanes.size() ? route.endDistance : lane.distances.back();
            for (size_t k = 0; k < lane.points.size(); ++k)
                if (lane.distances[k] > a + 1.0f && lane.distances[k] <= b) out.push_back(lane.points[k]);
        }
        return out;
    }
    void Steer(const engine::Vector3& point) {
        engine::Vector3 to = point - Position();
        to.y = 0.0f;
        const engine::Vector3 f = Heading();
        const float cross = f.z * to.x - f.x * to.z;  // > 0: the point is to the right
        const float angle = std::atan2(std::fabs(cross), f.x * to.x + f.z * to.z) * 57.2958f;
        using engine::KeyCode;
        engine::Input::SetKey(KeyCode::RightArrow, angle > 4.0f && cross > 0.0f);
        engine::Input::SetKey(KeyCode::LeftArrow, angle > 4.0f && cross < 0.0f);
        const bool sharp = angle > 30.0f && Speed() > 9.0f;
        engine::Input::SetKey(KeyCode::UpArrow, !sharp);
        engine::Input::SetKey(KeyCode::DownArrow, sharp);
    }
    bool Release(bool result) {
        engine::Input::ReleaseAll();
        return result;
    }

    int framesUsed_ = 0;
    testing_support::TestWorld& tw_;
    TorquixBP_Pro::TorquixBikeControllerPro* bike_;
};
