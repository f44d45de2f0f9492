#pragma once
// A steering hand for mission rides: it holds the bike's keys each frame to ride along the
// city's lanes (or straight, off the streets) to a list of targets, slowing for sharp turns.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bike/BikeHP.h"
#include "bike/TorquixBikeControllerPro.h"
#include "content/BigCityScene.h"
#include "platform/city/RoadGraph.h"
#include "platform/city/TrafficSystem.h"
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
        return RideTo(target, engine::Vector3(0.0f), onRoads, maxSeconds, std::move(done), reach);
    }
    // The same, arriving along `heading` (a checkpoint's or finish's forward) on the streets.
    bool RideTo(engine::Vector3 target, engine::Vector3 heading, bool onRoads, double maxSeconds,
                std::function<bool()> done = {}, float reach = 4.0f) {
        std::vector<engine::Vector3> points = onRoads ? Lanes(target, heading) : std::vector<engine::Vector3>{};
        points.push_back(target);
        // A gate with a heading is ridden through along it.
        if (Flat(heading) > 0.1f && done) {
            engine::Vector3 h = heading;
            h.y = 0.0f;
            points.insert(points.end() - 1, target - glm::normalize(h) * 8.0f);
            points.push_back(target + glm::normalize(h) * 25.0f);
            target = points.back();
            reach = 0.0f;
        }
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
            // A corner ahead: slow down in time to take it.
            bool corner = false;
            if (next + 1 < points.size()) {
                engine::Vector3 in = points[next] - at, out = points[next + 1] - points[next];
                in.y = out.y = 0.0f;
                const float d = Flat(in);
                if (d > 0.1f && Flat(out) > 0.1f) {
                    const float c = glm::dot(in / d, out / Flat(out));
                    corner = c < 0.7f && d < std::max(14.0f, Speed() * 1.4f) && Speed() > 11.0f;
                }
            }
            Steer(points[next], corner);
            // RIDER_TRACE=1 prints the ride every two seconds.
            if (std::getenv("RIDER_TRACE") && f % 60 == 0) std::printf("f=%d at=(%.1f %.1f %.1f) v=%.1f next=%zu/%zu hp=%d\n", f, at.x, at.y, at.z, Speed(), next, points.size(), bike_->GetComponent<BikeHP>() ? bike_->GetComponent<BikeHP>()->hp : -1);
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
    std::vector<engine::Vector3> Lanes(const engine::Vector3& target, const engine::Vector3& heading) const {
        std::vector<engine::Vector3> out;
        BigCityLayout* city = BigCityLayout::Current();
        const engine::RoadGraph* g = city ? city->roadGraph.get() : nullptr;
        if (!g) return out;
        const engine::LanePoint from = g->NearestAligned(Position(), Heading(), 30.0f);
        const engine::LanePoint to =
            Flat(heading) > 0.1f ? g->NearestAligned(target, heading, 30.0f) : g->Nearest(target, 30.0f);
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
    // A point kept on the carriageway: within a lane's width of the nearest lane.
    engine::Vector3 OnRoad(const engine::Vector3& p, float within = 2.0f) const {
        BigCityLayout* city = BigCityLayout::Current();
        const engine::RoadGraph* g = city ? city->roadGraph.get() : nullptr;
        if (!g) return p;
        const engine::LanePoint lp = g->Nearest(p, 40.0f);
        if (!lp.valid()) return p;
        engine::Vector3 d = p - lp.position;
        d.y = 0.0f;
        const float len = Flat(d);
        return len > within ? lp.position + d * (within / len) : p;
    }
    // The nearest car in the bike's path within `range`: its distance ahead and its offset to
    // the right (negative: to the left); false when the way is clear.
    bool CarAhead(float range, float& ahead, float& side) const {
        BigCityLayout* city = BigCityLayout::Current();
        engine::TrafficSystem* traffic = city ? city->traffic.Get() : nullptr;
        if (!traffic || !traffic->isActiveAndEnabled()) return false;
        const engine::Vector3 f = glm::normalize(Heading());
        const engine::Vector3 right(f.z, 0.0f, -f.x);
        bool found = false;
        ahead = range;
        for (engine::TrafficVehicle* v : traffic->vehicles()) {
            if (!v || !v->gameObject()->activeInHierarchy()) continue;
            engine::Vector3 d = v->transform().position() - Position();
            d.y = 0.0f;
            const float a = glm::dot(d, f), s = glm::dot(d, right);
            if (a > 0.0f && a < ahead && std::fabs(s) < 2.6f) {
                ahead = a;
                side = s;
                found = true;
            }
        }
        return found;
    }
    void Steer(engine::Vector3 point, bool slow = false) {
        // A car in the way: overtake it on its left, on the road, slowing when it is close.
        float ahead = 0.0f, side = 0.0f;
        const engine::Vector3 toPoint = point - Position();
        const float pointDistance = Flat(toPoint);
        const engine::Vector3 h = glm::normalize(Heading());
        const bool straightOn = pointDistance > 0.1f && (h.x * toPoint.x + h.z * toPoint.z) / pointDistance > 0.9f;
        const bool blocked = straightOn && CarAhead(std::min(22.0f, pointDistance), ahead, side);
        if (blocked) {
            const engine::Vector3 f = glm::normalize(Heading());
            const engine::Vector3 right(f.z, 0.0f, -f.x);
            point = OnRoad(Position() + f * (ahead + 4.0f) + right * (side > 0.0f ? side - 3.2f : side + 3.2f));
        }
        // Stuck against something: back off for a moment, then go round it.
        if (Speed() < 1.0f && escape_ == 0) ++stuck_;
        else stuck_ = 0;
        using engine::KeyCode;
        if (stuck_ > 30) {
            stuck_ = 0;
            reversing_ = 36;
            escape_ = 75;
            const engine::Vector3 f = glm::normalize(Heading());
            const engine::Vector3 right(f.z, 0.0f, -f.x);
            // Each time to the other side of whatever is in the way.
            escapeSide_ = -escapeSide_;
            escapePoint_ = OnRoad(Position() + f * 10.0f + right * (3.5f * escapeSide_), 3.6f);
        }
        if (reversing_ > 0) {
            --reversing_;
            engine::Input::SetKey(KeyCode::UpArrow, false);
            engine::Input::SetKey(KeyCode::DownArrow, true);
            engine::Input::SetKey(KeyCode::LeftArrow, false);
            engine::Input::SetKey(KeyCode::RightArrow, false);
            return;
        }
        if (escape_ > 0) {
            --escape_;
            point = escapePoint_;
        }
        engine::Vector3 to = point - Position();
        to.y = 0.0f;
        const engine::Vector3 f = Heading();
        const float cross = f.z * to.x - f.x * to.z;  // > 0: the point is to the right
        const float angle = std::atan2(std::fabs(cross), f.x * to.x + f.z * to.z) * 57.2958f;
        using engine::KeyCode;
        engine::Input::SetKey(KeyCode::RightArrow, angle > 4.0f && cross > 0.0f);
        engine::Input::SetKey(KeyCode::LeftArrow, angle > 4.0f && cross < 0.0f);
        const bool sharp = slow || (angle > 30.0f && Speed() > 9.0f) || (blocked && ahead < 10.0f && Speed() > 8.0f);
        engine::Input::SetKey(KeyCode::UpArrow, !sharp);
        engine::Input::SetKey(KeyCode::DownArrow, sharp);
    }
    bool Release(bool result) {
        engine::Input::ReleaseAll();
        return result;
    }

    int framesUsed_ = 0;
    int stuck_ = 0;
    int reversing_ = 0;
    int escape_ = 0;
    float escapeSide_ = 1.0f;
    engine::Vector3 escapePoint_{0.0f};
    testing_support::TestWorld& tw_;
    TorquixBP_Pro::TorquixBikeControllerPro* bike_;
};
