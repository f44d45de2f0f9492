/*
 * Drives a car along a chain of lanes and arbitrates who may cross a junction. Each Drive call
 * first has Track match the lane position to the car, advancing a short plan of lanes that
 * FillPlan extends by route or at random. PointAhead then samples that plan for curve speed and
 * steering, and AlongPath measures how far along it other vehicles lie. Leaders, a refused
 * junction and the route's end compete for one smallest gap, from which throttle and brake follow.
 * Place has to come before SetRoute, which ignores its route without a graph.
 */
#include "platform/city/LaneDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/city/CarController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// ---- junctions ---------------------------------------------------------------------------

void JunctionGates::Reset(int junctions) { gates_.assign(static_cast<size_t>(std::max(0, junctions)), Gate{}); }

// A true answer counts the car in, so it needs one matching Leave. An index outside the table also
// lets the car through but counts nothing, and Leave ignores the same index.
bool JunctionGates::Enter(int junction, int lane, const Vector3& direction, double now) {
    if (junction < 0 || junction >= static_cast<int>(gates_.size())) return true;
    Gate& g = gates_[static_cast<size_t>(junction)];
    const auto sameWay = [](const Vector3& a, const Vector3& b) { return glm::dot(a, b) > 0.9f; };
    // Cars going the way let in keep coming, unless another way has waited too long.
    const bool starved = g.waitingLane >= 0 && g.waitingLane != lane && !sameWay(g.waitingDirection, direction) &&
                         now - g.waitingSince > 8.0;
    // An empty junction takes whoever asks first, even if another lane is recorded as waiting.
    // While it is occupied, only cars within about 26 degrees of the admitted heading join, and
    // once another way has waited over 8 seconds they are refused too, so the count can drain to
    // zero.
    if (g.count == 0 || (sameWay(g.direction, direction) && !starved)) {
        if (g.count == 0) g.direction = direction;
        g.count++;
        if (g.waitingLane == lane || (g.waitingLane >= 0 && sameWay(g.waitingDirection, direction))) g.waitingLane = -1;
        return true;
    }
    // Only the first refused lane is recorded; later ones leave the slot and its start time alone,
    // so the wait is measured from the earliest refusal.
    if (g.waitingLane < 0) {
        g.waitingLane = lane;
        g.waitingDirection = direction;
        g.waitingSince = now;
    }
    return false;
}

void JunctionGates::Leave(int junction) {
    if (junction < 0 || junction >= static_cast<int>(gates_.size())) return;
    Gate& g = gates_[static_cast<size_t>(junction)];
    if (g.count > 0) g.count--;
}

// ---- driver ------------------------------------------------------------------------------

namespace {

// Closest point of a lane to p, searching only the part of the lane between from and to.
LanePoint ProjectNear(const RoadGraph& g, int lane, const Vector3& p, float from, float to) {
    const RoadLane& l = g.lane(lane);
    LanePoint best;
    float bestD2 = 1e30f;
    const size_t n = l.points.size();
    auto it = std::upper_bound(l.distances.begin(), l.distances.end(), from);
    // Steps back to the segment that contains `from`: with distances 0, 10, 25 and from 12,
    // upper_bound finds 25 and k becomes 1. A `from` before the start begins at segment 0.
    size_t k = it == l.distances.begin() ? 0 : static_cast<size_t>(it - l.distances.begin()) - 1;
    for (; k + 1 < n; ++k) {
        if (l.distances[k] > to) break;
        const Vector3 a = l.points[k], ab = l.points[k + 1] - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vector3 q = a + ab * t;
        const float d2 = glm::dot(q - p, q - p);
        if (d2 < bestD2) {
            bestD2 = d2;
            best.lane = lane;
            best.position = q;
            best.direction = len2 > 0.0f ? ab / std::sqrt(len2) : Vector3(0, 0, 1);
            best.distance = l.distances[k] + (l.distances[k + 1] - l.distances[k]) * t;
        }
    }
    best.offset = std::sqrt(bestD2);
    return best;
}

}  // namespace

void LaneDriver::Place(const RoadGraph& graph, const LanePoint& at, uint32_t seed) {
    graph_ = &graph;
    rng_.SetSeed(seed);
    lane_ = at.lane;
    s_ = at.distance;
    offLane_ = 0.0f;
    mode_ = Mode::Cruise;
    route_.clear();
    routeIndex_ = 0;
    done_ = false;
    // Forgets a held junction without telling the gates, so Release must come first when the
    // driver is placed again while holding one.
    heldJunction_ = heldFromLane_ = -1;
    waiting_ = false;
    for (int& p : plan_) p = -1;
    FillPlan();
}

void LaneDriver::SetRoute(const RoadRoute& route) {
    if (route.empty() || !graph_) return;
    mode_ = Mode::Route;
    route_.assign(route.lanes.begin(), route.lanes.end());
    routeIndex_ = 0;
    routeEnd_ = route.endDistance;
    done_ = false;
    lane_ = route_.front();
    s_ = route.startDistance;
    for (int& p : plan_) p = -1;
    FillPlan();
}

void LaneDriver::Cruise() {
    mode_ = Mode::Cruise;
    route_.clear();
    done_ = false;
    for (int i = 1; i < kPlan; ++i) plan_[i] = -1;
    FillPlan();
}

void LaneDriver::Release(JunctionGates* gates) {
    if (gates && heldJunction_ >= 0) gates->Leave(heldJunction_);
    heldJunction_ = heldFromLane_ = -1;
}

int LaneDriver::PlannedLane(int ahead) const { return ahead >= 0 && ahead < kPlan ? plan_[ahead] : -1; }

void LaneDriver::FillPlan() {
    plan_[0] = lane_;
    for (int i = 1; i < kPlan; ++i) {
        if (mode_ == Mode::Route) {
            const size_t r = routeIndex_ + static_cast<size_t>(i);
            plan_[i] = r < route_.size() ? route_[r] : -1;
            continue;
        }
        const int prev = plan_[i - 1];
        if (prev < 0) {
            plan_[i] = -1;
            continue;
        }
        const auto& next = graph_->lane(prev).next;
        // A lane already planned is kept while it still follows its predecessor, so the path the
        // car is steering along does not change each time the plan is topped up.
        const bool keep = plan_[i] >= 0 && std::find(next.begin(), next.end(), plan_[i]) != next.end();
        if (!keep) plan_[i] = next.empty() ? -1 : next[static_cast<size_t>(rng_.Range(0, static_cast<int>(next.size())))];
    }
}

void LaneDriver::Track(const Vector3& p) {
    const RoadGraph& g = *graph_;
    // The window around the last position keeps a distant stretch of the same lane that passes
    // close by from capturing the car.
    LanePoint cur = ProjectNear(g, lane_, p, s_ - 10.0f, s_ + 30.0f);
    s_ = cur.distance;
    float off = cur.offset;
    // Onto the next lane once the car has reached this one's end and is nearer the next.
    while (plan_[1] >= 0 && s_ >= g.lane(lane_).length() - 0.5f) {
        const LanePoint np = ProjectNear(g, plan_[1], p, 0.0f, 30.0f);
        // Stays while the next lane is over 0.5 farther and the car has not yet passed its start.
        // Over a straight gap of 8 units the change comes 3.75 units out, where the offsets are
        // 3.75 and 4.25.
        if (np.offset > off + 0.5f && np.distance <= 0.01f) break;
        lane_ = plan_[1];
        s_ = np.distance;
        off = np.offset;
        // Moves the plan down one lane: 4, 7, 9, 2 becomes 7, 9, 2 and an empty slot for FillPlan.
        // routeIndex_ has to advance with it to keep naming lane_.
        for (int i = 0; i + 1 < kPlan; ++i) plan_[i] = plan_[i + 1];
        plan_[kPlan - 1] = -1;
        if (mode_ == Mode::Route) routeIndex_++;
        FillPlan();
    }
    offLane_ = off;
    if (mode_ == Mode::Route && !route_.empty() && routeIndex_ + 1 >= route_.size() && s_ >= routeEnd_ - 1.0f)
        done_ = true;
}

// Walks the lanes and the straight gaps between them. From 90 on a lane 100 long, 25 ahead uses 10
// here and 8 across the gap, landing 7 into the next lane. Past the last planned lane it runs on
// straight, so steering still has a point to aim at. plan_[0] must be a valid lane.
Vector3 LaneDriver::PointAhead(float d) const {
    const RoadGraph& g = *graph_;
    int i = 0;
    float s = s_;
    while (true) {
        const RoadLane& l = g.lane(plan_[i]);
        const float left = l.length() - s;
        const bool last = i + 1 >= kPlan || plan_[i + 1] < 0 ||
                          (mode_ == Mode::Route && routeIndex_ + static_cast<size_t>(i) + 1 >= route_.size());
        if (d <= left || last) {
            if (d <= left) return g.PointAt(plan_[i], s + d);
            return l.points.back() + g.DirectionAt(plan_[i], l.length()) * (d - left);
        }
        d -= left;
        const Vector3 a = l.points.back(), b = g.lane(plan_[i + 1]).points.front();
        const float gap = glm::distance(a, b);
        if (d <= gap) return gap > 0.0f ? a + (b - a) * (d / gap) : b;
        d -= gap;
        ++i;
        s = 0.0f;
    }
}

float LaneDriver::AlongPath(const Vector3& p, float halfWidth, float range, Vector3& direction) const {
    const RoadGraph& g = *graph_;
    // Starts at minus s_ so that adding a distance along a lane gives the distance from the car.
    // From 90 on a lane 100 long, a point 5 into the next lane across a gap of 8 gives 10 + 8 + 5
    // = 23. The first match in plan order is returned.
    float base = -s_;
    for (int i = 0; i < kPlan && plan_[i] >= 0 && base < range; ++i) {
        const RoadLane& l = g.lane(plan_[i]);
        const float from = i == 0 ? s_ : 0.0f;
        const LanePoint q = ProjectNear(g, plan_[i], p, from - 1.0f, from + range);
        if (q.offset < halfWidth && q.distance >= from - 0.01f && base + q.distance >= 0.0f) {
            direction = q.direction;
            return base + q.distance;
        }
        base += l.length();
        if (i + 1 < kPlan && plan_[i + 1] >= 0) {
            // Across the junction, from this lane's end to the next one's start.
            const Vector3 a = l.points.back(), b = g.lane(plan_[i + 1]).points.front();
            const Vector3 ab = b - a;
            const float len = glm::length(ab);
            if (len > 0.01f) {
                const float t = std::clamp(glm::dot(p - a, ab) / (len * len), 0.0f, 1.0f);
                if (glm::distance(a + ab * t, p) < halfWidth && t > 0.0f && t < 1.0f) {
                    direction = ab / len;
                    return base + t * len;
                }
            }
            base += len;
        }
    }
    return -1.0f;
}

void LaneDriver::Drive(CarController& car, const DriveScene& scene, float dt) {
    (void)dt;
    car.handbrakeInput = 0.0f;
    car.boostInput = 0.0f;
    if (!graph_ || lane_ < 0) {
        car.throttleInput = 0.0f;
        car.brakeInput = 1.0f;
        car.steerInput = 0.0f;
        return;
    }
    const RoadGraph& g = *graph_;
    const Transform& tr = car.transform();
    const Vector3 p = tr.position();
    Track(p);
    const float v = car.forwardSpeed();
    const float vPos = std::max(0.0f, v);
    const RoadLane& lane = g.lane(lane_);

    // Past the crossing: the junction is free of this car.
    if (heldJunction_ >= 0 && lane_ != heldFromLane_ && (s_ > 3.0f || lane.length() < 3.0f)) Release(scene.gates);

    // Desired speed: the lane's, less for the curve ahead.
    float v0 = settings.desiredSpeed > 0.0f ? settings.desiredSpeed : lane.speedLimit;
    const float d1 = std::max(8.0f, vPos * 1.5f);
    const Vector3 p0 = PointAhead(0.0f), p1 = PointAhead(d1), p2 = PointAhead(2.0f * d1);
    const Vector3 h0 = Vec3::Normalized(p1 - p0), h1 = Vec3::Normalized(p2 - p1);
    const float turn = std::acos(std::clamp(glm::dot(h0, h1), -1.0f, 1.0f));
    // The radius of the bend is d1 / turn, and the speed limit is the root of lateralAccel times
    // it. With d1 12, turn 0.6 and 3 units/s^2, the radius is 20 and the limit about 7.7. The
    // floor of 3 keeps a sharp corner from stopping the car.
    if (turn > 0.05f) v0 = std::min(v0, std::max(3.0f, std::sqrt(settings.lateralAccel * d1 / turn)));

    // The nearest leader on the path ahead.
    float gap = 1e9f, vLead = 0.0f;
    const float range = 15.0f + vPos * 3.0f;
    const float halfWidth = lane.width * 0.5f + 0.6f;
    const Vector3 fwd = tr.forward();
    // A car is a leader only while it faces the way of the path there: one crossing it is the
    // junction's business, and two cars facing each other across a crossing would each wait
    // for the other forever. The bike counts whichever way it faces.
    auto consider = [&](const Vector3& q, const Vector3& vel, float halfLength, const Vector3* facing) {
        const Vector3 rel = q - p;
        if (glm::dot(rel, rel) > range * range || glm::dot(rel, fwd) < 0.0f) return;
        Vector3 dir(0.0f);
        const float along = AlongPath(q, halfWidth, range, dir);
        if (along < 0.0f) return;
        if (facing && glm::dot(*facing, dir) < 0.3f) return;
        // Both positions are taken as centres, so half of each length comes off: 20 along the path
        // between two cars 4.4 long leaves 15.6.
        const float gp = along - settings.carLength * 0.5f - halfLength;
        if (gp < gap) {
            gap = gp;
            vLead = glm::dot(vel, dir);
        }
    };
    if (scene.cars) {
        for (CarController* other : *scene.cars) {
            if (other == &car || !other->gameObject() || !other->gameObject()->activeInHierarchy()) continue;
            const Vector3 facing = other->transform().forward();
            consider(other->transform().position(), other->velocity(), settings.carLength * 0.5f, &facing);
        }
    }
    if (scene.bike && scene.yieldToBike && scene.bike->isActiveAndEnabled())
        consider(scene.bike->position(), scene.bike->velocity(), 1.0f, nullptr);

    // A junction it may not enter yet is a stopped car at the stop line. It asks only when it
    // is first in line near the stop line and there is room beyond the crossing, so no car
    // holds a junction it cannot clear.
    waiting_ = false;
    const float toEnd = lane.length() - s_;
    if (scene.gates && lane.endJunction >= 0 && heldJunction_ != lane.endJunction && plan_[1] >= 0 &&
        toEnd < std::max(10.0f, vPos * vPos / (2.0f * settings.comfortBrake) + 5.0f)) {
        if (heldJunction_ >= 0) Release(scene.gates);
        // Here gap is still the nearest vehicle's, so one ahead of the stop line, or less than 10
        // beyond it, fails this test. It has to run before the stop line itself lowers gap.
        const bool room = gap > toEnd + 10.0f;
        if (room && scene.gates->Enter(lane.endJunction, lane_, g.DirectionAt(lane_, lane.length()), scene.now)) {
            heldJunction_ = lane.endJunction;
            heldFromLane_ = lane_;
        } else {
            waiting_ = true;
            const float gp = toEnd - 1.0f - settings.carLength * 0.5f;
            if (gp < gap) {
                gap = gp;
                vLead = 0.0f;
            }
        }
    }
    // The end of a route: stop on it.
    if (mode_ == Mode::Route) {
        float rest = -1.0f;
        if (routeIndex_ + 1 >= route_.size()) {
            rest = routeEnd_ - s_;
        } else {
            // Sums what is left of this lane, the gaps and the whole lanes between, then adds
            // routeEnd_ on the last lane. If the end lies beyond the plan, rest stays -1 and sets
            // no limit.
            float base = toEnd;
            for (int i = 1; i < kPlan && plan_[i] >= 0; ++i) {
                const Vector3 a = g.lane(plan_[i - 1]).points.back(), b = g.lane(plan_[i]).points.front();
                base += glm::distance(a, b);
                if (routeIndex_ + static_cast<size_t>(i) + 1 >= route_.size()) {
                    rest = base + routeEnd_;
                    break;
                }
                base += g.lane(plan_[i]).length();
            }
        }
        if (rest >= 0.0f && rest + settings.jamGap - 0.5f < gap) {
            // The speed model settles jamGap short of its target, so this shifts the target on to
            // stop about 0.5 before the end. That is inside the 1.0 at which Track marks the route
            // done.
            gap = std::max(0.0f, rest + settings.jamGap - 0.5f);
            vLead = 0.0f;
        }
        if (done_) gap = 0.0f;
    }
    leaderGap_ = gap;

    // Intelligent driver model.
    const float a = settings.acceleration, b = settings.comfortBrake;
    float acc = a * (1.0f - std::pow(vPos / std::max(0.5f, v0), 4.0f));
    if (gap < 1e8f) {
        const float dv = vPos - vLead;
        // The wished gap: at 10 units/s behind a leader at 6, with the default settings, it is 2 +
        // 15 + 11.5 = 28.5. The inner floor keeps a leader pulling away from shrinking it below
        // jamGap.
        const float sStar = settings.jamGap + std::max(0.0f, vPos * settings.timeGap + vPos * dv / (2.0f * std::sqrt(a * b)));
        const float r = sStar / std::max(gap, 0.1f);
        acc -= a * r * r;
    }
    const float maxAcc = std::max(0.1f, car.MaxAcceleration());
    // Close up, or nearly stopped near the standing gap, the brake goes fully on, since the model
    // alone would let the car creep forward.
    if (gap < 0.5f || (gap < settings.jamGap + 0.5f && vPos < 0.5f)) {
        car.throttleInput = 0.0f;
        car.brakeInput = 1.0f;
    } else if (acc >= 0.0f) {
        car.throttleInput = std::clamp(acc / maxAcc, 0.0f, 1.0f);
        car.brakeInput = 0.0f;
    } else {
        car.throttleInput = 0.0f;
        // A wanted slowing of 9 units/s^2 is full brake, so 4.5 gives 0.5.
        car.brakeInput = std::clamp(-acc / 9.0f, 0.0f, 1.0f);
    }

    // Pure pursuit on the look-ahead point.
    const float look = settings.lookAheadMin + vPos * settings.lookAheadTime;
    const Vector3 local = tr.InverseTransformPoint(PointAhead(look));
    const float dist = std::max(1.0f, std::sqrt(local.x * local.x + local.z * local.z));
    const float alpha = std::atan2(local.x, local.z);
    // alpha is the bearing to the point, positive to the right. A point 1 right and 10 ahead on a
    // 2.8 wheelbase asks for about 3.2 degrees; with a 20 degree lock that is a steerInput of
    // 0.16.
    const float delta = std::atan(2.0f * settings.wheelbase * std::sin(alpha) / dist) * Mathf::Rad2Deg;
    const float kmh = vPos * 3.6f;
    const float lock = Mathf::Lerp(car.maxSteerAngle, car.highSpeedSteerAngle, kmh / std::max(1.0f, car.maxSpeed));
    car.steerInput = std::clamp(delta / std::max(1.0f, lock), -1.0f, 1.0f);
}

}  // namespace engine
