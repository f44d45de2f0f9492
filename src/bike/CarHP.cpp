/*
 * Turns contact impulses into lost hit points and shows the loss in stages. Start loads the saved
 * points and CarStatus hides the parts already lost. Later contacts run from OnCollisionEnter
 * through TakeHit to BreakCarState, which plays the effects, and both paths end in Broken at 0.
 * OnDisable writes the points back.
 */
#include "bike/CarHP.h"

#include <cmath>

#include "bike/BikeSeams.h"
#include "bike/CarCustomManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/city/CarController.h"
#include "platform/city/CarDamage.h"
#include "platform/city/CarWheel.h"
#include "platform/city/VehicleSceneManager.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/ParticleSystem.h"

namespace {
void Hide(engine::GameObject* g) {
    if (g && g->activeSelf()) g->SetActive(false);
}
bool Shown(engine::DetachablePart* p) { return p && p->gameObject()->activeSelf(); }
}  // namespace

// The controller's object is searched when there is a controller, otherwise this one; 0 means no
// manager was found. Start and OnDisable both ask here, so the id has to stay the same between
// them for the points to return to the car they came from.
int CarHP::CarId() const {
    engine::CarController* car = carController.Get();
    auto* custom = car ? car->GetComponent<CarCustomManager>() : GetComponent<CarCustomManager>();
    return custom ? custom->id : 0;
}

void CarHP::Start() {
    // While this flag is set OnCollisionEnter deals no damage, so one left on from earlier is
    // cleared first.
    if (RideSeams::stopBreakCar)
        if (bool* stop = RideSeams::stopBreakCar()) *stop = false;
    hp = UserDataManager::Instance()->GetCarHp(CarId());
    CarStatus();
}

// The steps add up rather than exclude each other: 12 points hide the glass and the parts and
// raise the low-points overlay, but do not break the car.
void CarHP::CarStatus() {
    if (hp <= 70) Hide(glass.Get());
    if (hp <= 50)
        for (auto& p : detachParts)
            if (auto* part = p.Get()) Hide(part->gameObject());
    if (hp <= 30 && detachParts.size() > 2)
        if (auto* third = detachParts[2].Get()) Hide(third->gameObject());
    if (hp <= 15 && RideSeams::lowHpOverlay) RideSeams::lowHpOverlay();
    if (hp <= 0) Broken(/*explode=*/false);
    if (RideSeams::showHP) RideSeams::showHP(hp);
}

void CarHP::OnCollisionEnter(const engine::Collision& collision) {
    if (hp <= 0) return;
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    // Counted ahead of the impulse and stopBreakCar checks, so a knocked obstacle counts even when
    // the car takes no damage.
    if (other->CompareTag("Obstacle")) {
        if (RideSeams::countOffence) RideSeams::countOffence();
        if (RideSeams::scoreTitles)
            if (IScoreTitles* t = RideSeams::scoreTitles()) t->StartScoreCount(ScoreTitleType::DestroyObstacle);
        const int key = static_cast<int>(AchievementType::CrashObstacles);
        PlayerPreb::SetDailyAchievement(key, PlayerPreb::GetDailyAchievement(key) + 1.0f);
        other->SetTag("Untagged");  // counted once
    }
    const engine::Vector3& j = collision.impulse;
    // An infinite impulse would otherwise read as the hardest hit.
    if (!std::isfinite(j.x) || !std::isfinite(j.y) || !std::isfinite(j.z)) {
        engine::Debug::LogWarning("CarHP: contact with '" + other->name() + "' has no finite impulse; no damage");
        return;
    }
    // An impulse of 15000 gives 1.5 against something without a rigidbody, which costs 8 points.
    // Against a 2000 kg body it becomes 3.0 and costs 10; against a 500 kg body 0.75, which costs
    // none unless the tag is Police.
    float x = engine::Vec3::Magnitude(j) / 10000.0f;
    if (collision.rigidbody) x *= collision.otherMass / 1000.0f;
    if (RideSeams::stopBreakCar)
        if (bool* stop = RideSeams::stopBreakCar(); stop && *stop) return;
    TakeHit(other->tag(), x);
}

void CarHP::TakeHit(const std::string& tag, float x) {
    if (hp <= 0) return;
    if (tag == "Traffic") {
        if (x > 0.2f) {
            hp -= 2;
            if (RideSeams::countOffence) RideSeams::countOffence();
        }
    } else {
        if (x > 2.0f) hp -= 10;
        else if (x > 1.0f) hp -= 8;
        else if (x > 0.8f) hp -= 5;
        if (tag == "Police" && x > 0.2f) hp -= 20;
    }
    BreakCarState();
}

void CarHP::BreakCarState() {
    // Points above 0 re-arm Broken, so a car that was repaired can break again.
    if (hp > 0) brokenHandled_ = false;
    // The glass must still be showing, which keeps the burst to one per pane.
    if (hp <= 70)
        if (engine::GameObject* g = glass.Get(); g && g->activeSelf()) {
            for (auto& p : glassPar)
                if (auto* ps = p.Get()) ps->Play();
            g->SetActive(false);
        }
    auto* damage = GetComponent<engine::CarDamage>();
    auto checkJoint = [&](engine::DetachablePart* part) {
        if (damage) damage->CheckJoint(part);
        else if (part) part->CheckJoint();
    };
    // The first part stands for the pair: once it is hidden, the second is no longer checked
    // either.
    if (hp <= 50 && !detachParts.empty() && Shown(detachParts[0].Get())) {
        checkJoint(detachParts[0].Get());
        if (detachParts.size() > 1) checkJoint(detachParts[1].Get());
    }
    if (hp <= 30 && detachParts.size() > 2 && Shown(detachParts[2].Get())) checkJoint(detachParts[2].Get());
    if (hp <= 15 && RideSeams::lowHpOverlay) RideSeams::lowHpOverlay();
    // Broken sets hp to 0 before showHP reads it: 6 points less 10 show as 0, not -4.
    if (hp <= 0) Broken(/*explode=*/true);
    if (RideSeams::showHP) RideSeams::showHP(hp);
}

// The flag lets the effects, wheels and popup run once per break, though further calls still hold
// hp at 0.
void CarHP::Broken(bool explode) {
    hp = 0;
    if (brokenHandled_) return;
    brokenHandled_ = true;
    if (explode)
        if (auto* ps = exploVFX.Get()) ps->Play();
    if (auto* ps = fireVFX.Get()) ps->Play();
    auto* damage = GetComponent<engine::CarDamage>();
    // CarDamage gets this car's controller if it has none, before it is asked to detach wheels.
    if (damage && !damage->carController) damage->carController = carController;
    for (auto& w : detachWheel) {
        engine::CarWheel* wheel = w.Get();
        if (!wheel || wheel->detached()) continue;
        if (damage) damage->DetachWheel(wheel);
        else if (engine::CarController* car = carController.Get()) car->DetachWheel(wheel);
    }
    if (auto* scene = engine::VehicleSceneManager::Instance())
        if (engine::CarController* player = scene->activePlayerVehicle.Get()) {
            player->canControl = false;
            player->Stop();
        }
    if (RideSeams::setCarBreak) RideSeams::setCarBreak(true);
    // One outcome at most: a RopeBank mission fails, free riding at five stars brings the fine,
    // anything else the crash popup. An unset hook in the first two does not fall through to the
    // popup.
    if (RideSeams::Mission() == MissionType::RopeBank) {
        if (RideSeams::failCarBroke) RideSeams::failCarBroke();
    } else if (RideSeams::Mission() == MissionType::None && PlayerPreb::WantedStars() == 5) {
        if (RideSeams::trafficFine) RideSeams::trafficFine();
    } else if (RideSeams::crashPopup) {
        RideSeams::crashPopup();
    }
}

// Without Start, hp is still its default 100 and would overwrite the saved damage.
void CarHP::OnDisable() {
    if (!started()) return;  // never read from the save: nothing to write back
    UserDataManager::Instance()->SetCarHp(CarId(), hp);
}
