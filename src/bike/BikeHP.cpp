/*
 * Loads the bike's hit points on start, lowers them on contacts and writes them back when the
 * component is disabled. A contact is turned into a strength in OnCollisionEnter, TakeHit turns
 * that into damage, and BreakCarState passes the result on to the game. Most effects leave through
 * RideSeams hooks, which are tested before the call, so an unset hook does nothing.
 */
#include "bike/BikeHP.h"

#include <cmath>
#include <string>

#include "base/GameStateManager.h"
#include "bike/BikeCustom.h"
#include "bike/BikeSeams.h"
#include "bike/RagdollActivator.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

// A bike without a BikeCustom loads and saves its hit points under id 0.
int BikeHP::BikeId() const {
    auto* custom = GetComponent<BikeCustom>();
    return custom ? custom->id : 0;
}

void BikeHP::Start() {
    if (RideSeams::stopBreakCar)
        if (bool* stop = RideSeams::stopBreakCar()) *stop = false;
    // Remembered here because OnDisable needs the answer for this ride, whatever the mission is by
    // then.
    missionHp_ = RideSeams::Mission() == MissionType::RopeBank;
    hp = missionHp_ ? 100 : UserDataManager::Instance()->GetCarHp(BikeId());
    if (hp < 0) hp = 0;  // a negative value saved by an older build
    // A bike loaded with 0 hit points ignores contacts, so this delayed call is what handles it as
    // broken.
    Invoke("BreakCarState", 1.0f, [this] { BreakCarState(); });
}

void BikeHP::OnCollisionEnter(const engine::Collision& collision) {
    if (hp <= 0) return;
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    // Counted before the strength and stop checks below, so an obstacle scores even when the
    // contact does no damage.
    if (other->CompareTag("Obstacle")) {
        if (RideSeams::countOffence) RideSeams::countOffence();
        if (RideSeams::scoreTitles)
            if (IScoreTitles* t = RideSeams::scoreTitles()) t->StartScoreCount(ScoreTitleType::DestroyObstacle);
        const int key = static_cast<int>(AchievementType::CrashObstacles);
        PlayerPreb::SetDailyAchievement(key, PlayerPreb::GetDailyAchievement(key) + 1.0f);
        other->SetTag("Untagged");  // counted once
    }
    const engine::Vector3& j = collision.impulse;
    if (!std::isfinite(j.x) || !std::isfinite(j.y) || !std::isfinite(j.z)) {
        engine::Debug::LogWarning("BikeHP: contact with '" + other->name() + "' has no finite impulse; no damage");
        return;
    }
    // An impulse of 3000 gives 0.3; against a body of mass 1500 that becomes 0.3 * 1.5 = 0.45.
    // Contacts without a rigidbody keep the unscaled figure.
    float x = engine::Vec3::Magnitude(j) / 10000.0f;
    if (collision.rigidbody) x *= collision.otherMass / 1000.0f;
    if (RideSeams::stopBreakCar)
        if (bool* stop = RideSeams::stopBreakCar(); stop && *stop) return;
    TakeHit(other->tag(), x);
}

void BikeHP::TakeHit(const std::string& tag, float x) {
    if (hp <= 0) return;
    const int before = hp;
    if (tag == "Traffic") {
        if (x > 0.2f) {
            hp -= 3;
            if (RideSeams::countOffence) RideSeams::countOffence();
        }
    } else {
        // Strongest band first, bounds exclusive: 0.35 costs 8, and exactly 0.1 costs nothing.
        if (x > 0.4f) hp -= 10;
        else if (x > 0.3f) hp -= 8;
        else if (x > 0.1f) hp -= 5;
        // Comes on top of the band above: a police contact of 0.45 costs 10 + 20 = 30, one of 0.07
        // just 20.
        if (tag == "Police" && x > 0.05f) hp -= 20;
    }
    if (hp < 0) hp = 0;
    (void)before;
    BreakCarState();
}

void BikeHP::BreakCarState() {
    if (GameStateManager::CurrentState() == GameState::Main) return;
    // Arms the broken branch again once hit points are back above 0.
    if (hp > 0) brokenHandled_ = false;
    if (hp <= 15 && RideSeams::lowHpOverlay) RideSeams::lowHpOverlay();
    if (hp <= 0 && !brokenHandled_) {
        // Set before the hooks run, so a call back into this method from one of them cannot break
        // the bike twice.
        brokenHandled_ = true;
        if (RideSeams::setCarBreak) RideSeams::setCarBreak(true);
        // One outcome per breaking: the robbery fails, or a five-star ride without a mission is
        // fined, or the crash popup shows. The ragdoll below follows in each case.
        if (RideSeams::Mission() == MissionType::RopeBank) {
            if (RideSeams::failCarBroke) RideSeams::failCarBroke();
        } else if (RideSeams::Mission() == MissionType::None && PlayerPreb::WantedStars() == 5) {
            if (RideSeams::trafficFine) RideSeams::trafficFine();
        } else if (RideSeams::crashPopup) {
            RideSeams::crashPopup();
        }
        if (auto* ragdoll = GetComponent<TorquixBP_Pro::RagdollActivator>()) ragdoll->ForceActivateRagdoll();
    }
    if (RideSeams::showHP) RideSeams::showHP(hp);
}

void BikeHP::OnDisable() {
    if (!started()) return;  // never read from the save: nothing to write back
    // The robbery's own hit points are the mission's, not the bike's: the bike leaves it as
    // it came in, neither repaired nor broken by it.
    if (missionHp_) return;
    UserDataManager::Instance()->SetCarHp(BikeId(), hp);
}
