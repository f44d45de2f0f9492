/*
 * Turns start and end calls into running counts on the HUD's stunt titles. StartScoreCount raises
 * a flag and shows the title, Update feeds that title while the flag stands, and EndScoreCount
 * lowers the flag and tells the title it is done. Destroyed obstacles have no flag: a start call
 * passes 1 straight to their title.
 */
#include "city/UIScoreTitle.h"

#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/ScoreTitleChild.h"
#include "city/UIGamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

UIScoreTitle* UIScoreTitle::Current() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    return hud ? hud->uIScoreTitle.Get() : nullptr;
}

engine::Vector3 UIScoreTitle::BikePosition() {
    GameManager* gm = GameManager::Instance();
    auto* bike = gm ? gm->player.Get() : nullptr;
    return bike ? bike->transform().position() : engine::Vector3{0.0f};
}

void UIScoreTitle::StartScoreCount(ScoreTitleType type) {
    // A broken bike starts no title. EndScoreCount has no such test, so a title already running
    // can still be closed after the bike breaks.
    if (GameManager* gm = GameManager::Instance(); gm && gm->isCarBreak) return;
    switch (type) {
        case ScoreTitleType::AirTime:
            isAirTime_ = true;
            if (auto* t = scoreAirTime.Get()) t->Show();
            break;
        case ScoreTitleType::NitroTime:
            isNitroTime = true;
            if (auto* t = scoreNitroTime.Get()) t->Show();
            break;
        case ScoreTitleType::DestroyObstacle:
            if (auto* t = scoreObstacleCount.Get()) {
                // A title still on screen is not shown again; a further hit just hands it another
                // 1.
                if (!t->gameObject()->activeSelf()) t->Show();
                t->Init(ScoreTitleType::DestroyObstacle, 1.0f);
            }
            break;
        case ScoreTitleType::Drift: {
            ScoreTitleChild* t = scoreDriftDis.Get();
            // Shown, or still fading out: the next drift waits for it.
            if (t && t->gameObject()->activeSelf()) return;
            startDrift = BikePosition();
            isDriftDis_ = true;
            if (t) t->Show();
            break;
        }
    }
}

void UIScoreTitle::EndScoreCount(ScoreTitleType type) {
    switch (type) {
        case ScoreTitleType::Drift:
            isDriftDis_ = false;
            if (auto* t = scoreDriftDis.Get()) t->Done();
            break;
        case ScoreTitleType::NitroTime:
            isNitroTime = false;
            if (auto* t = scoreNitroTime.Get()) t->Done();
            break;
        case ScoreTitleType::AirTime:
            isAirTime_ = false;
            if (auto* t = scoreAirTime.Get()) t->Done();
            break;
        case ScoreTitleType::DestroyObstacle: break;  // ends by its own timer
    }
}

void UIScoreTitle::Update() {
    const float dt = engine::Time::deltaTime();
    if (isAirTime_)
        if (auto* t = scoreAirTime.Get()) t->Init(ScoreTitleType::AirTime, dt);
    if (isNitroTime)
        if (auto* t = scoreNitroTime.Get()) t->Init(ScoreTitleType::NitroTime, dt);
    // The timers get only this frame's seconds, but drift is measured afresh as the straight line
    // from startDrift: 25 units away gives 2.5, and curving back towards the start makes the
    // figure shrink.
    if (isDriftDis_)
        if (auto* t = scoreDriftDis.Get())
            t->Init(ScoreTitleType::Drift, engine::Vec3::Distance(startDrift, BikePosition()) / 10.0f);
}
