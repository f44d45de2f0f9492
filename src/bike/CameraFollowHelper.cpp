/*
 * Copies the traffic player's x and z each frame and damps the height, so bumps arrive softened;
 * without a player the object stays put.
 */
#include "bike/CameraFollowHelper.h"

#include "bike/BikeSeams.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

void CameraFollowHelper::Update() {
    engine::GameObject* player = RideSeams::trafficPlayer ? RideSeams::trafficPlayer() : nullptr;
    if (!player) return;
    const engine::Vector3 p = player->transform().position();
    // SmoothDamp keeps its rate of change in velocity between frames.
    const float y = engine::Mathf::SmoothDamp(transform().position().y, p.y, velocity, heightSmoothFactor,
                                              engine::Mathf::Infinity, engine::Time::deltaTime());
    transform().SetPosition({p.x, y, p.z});
}
