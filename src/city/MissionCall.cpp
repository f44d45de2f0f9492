/*
 * Offers a mission and carries the player's answer through to the scene load. CountTimeShow counts
 * down the delay and picks a type, ShowMission opens the popup, and CountTimeOn runs the count
 * that ends in PlayMission unless ClickAccept or ClickGiveUp comes first. timeToShow serves both
 * countdowns in turn, so the delay has to be stopped while an offer counts. open_ marks an offer
 * that has slowed the world, and the paths that clear it also set the time scale back to 1.
 */
#include "city/MissionCall.h"

#include <array>
#include <vector>

#include "ads/AdsManager.h"
#include "analytics/FirebaseManager.h"
#include "base/UIAnim.h"
#include "bike/BikeComponent.h"
#include "bike/CarComponent.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "data/PlayerPreb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"

using Vantorix::Base::Ads::AdsManager;
using Vantorix::Base::Ads::AdsType;
using Vantorix::Base::Ads::PlacementOrder;
using Vantorix::Base::Firebase::EventParameters;
using Vantorix::Base::Firebase::FirebaseManager;

namespace {

// With no GameManager the bike counts as whole, so nothing is refused on that account.
bool BikeBroken() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->isCarBreak;
}

// With no HUD this is false, so the offer delay stands still instead of running out.
bool HudShown() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    return hud && hud->IsShown();
}

// The types the countdown draws from: ZigZag is offered by its marker only.
constexpr std::array<MissionType, 4> kCountdownTypes{MissionType::RopeBank, MissionType::Shipper, MissionType::Rada,
                                                     MissionType::MegaRamp};

// Guards the popup text and currentMission: a type outside the five, such as None, leaves both as
// they were.
bool OneOfTheFive(MissionType t) {
    return t == MissionType::RopeBank || t == MissionType::Shipper || t == MissionType::Rada ||
           t == MissionType::MegaRamp || t == MissionType::ZigZag;
}

}  // namespace

// The colour tags sit inside the returned text, so the words put before it keep the label's own
// colour.
std::string MissionCall::ChallengeText(MissionType type) {
    switch (type) {
        case MissionType::RopeBank: return "<color=yellow>ROBBER CHALLENGE</color>";
        case MissionType::Shipper: return "<color=yellow>DELIVERY CHALLENGE</color>";
        case MissionType::Rada: return "<color=yellow>TIME TRIAL CHALLENGE</color>";
        case MissionType::MegaRamp: return "<color=yellow>MEGA RAMP CHALLENGE</color>";
        case MissionType::ZigZag: return "<color=yellow>ZIGZAG CHALLENGE</color>";
        default: return "";
    }
}

// These strings are sent as event values, so a changed one would be reported as a different
// mission.
std::string MissionCall::MissionValue(MissionType type) {
    switch (type) {
        case MissionType::RopeBank: return "ropebank_mission";
        case MissionType::Shipper: return "ship_mission";
        case MissionType::Rada: return "rada_mission";
        case MissionType::MegaRamp: return "megaramp_mission";
        case MissionType::ZigZag: return "zigzac_mission";
        default: return "";
    }
}

bool MissionCall::Offerable(MissionType type) { return !levelsPlayable || levelsPlayable(type); }

// Reads missionType, so ShowMission has to set that before its first call here.
void MissionCall::LogOffer(const char* event) const {
    if (FirebaseManager::HasInstance())
        FirebaseManager::Instance()->LogEvent(event, EventParameters{{"mission", MissionValue(missionType)}});
}

// Counts game seconds. A delay of 20 with the HUD hidden for 5 of them offers after about 25; a
// delay of 0 or less offers at once. The component can be destroyed during a wait, so it is looked
// up again through the Ref before its fields are touched.
engine::Routine MissionCall::CountTimeShow() {
    engine::Ref<MissionCall> self(this);
    timeToShow = PlayerPreb::MissionOfferDelay();
    while (timeToShow > 0) {
        co_await engine::WaitSeconds{1.0f};
        MissionCall* me = self.Get();
        if (!me) co_return;
        // Seconds behind a cut scene, a screen or a popup do not count.
        if (HudShown()) --me->timeToShow;
    }
    // This routine is the HUD's: it has ended once it offers, so the popup has nothing to stop.
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->missionShowCall.Clear();
    // Unplayable types are dropped before the draw, so one draw is enough and it cannot land on a
    // type that ShowMission would refuse for its levels.
    std::vector<MissionType> playable;
    for (MissionType t : kCountdownTypes)
        if (Offerable(t)) playable.push_back(t);
    if (playable.empty()) {
        engine::Debug::LogWarning("MissionCall: no mission type has playable levels; nothing offered");
        co_return;
    }
    const int pick = engine::Random::Global().Range(0, static_cast<int>(playable.size()));
    ShowMission(playable[static_cast<size_t>(pick)]);
}

void MissionCall::ShowMission(MissionType type) {
    if (BikeBroken()) return;
    if (!Offerable(type)) {
        engine::Debug::LogWarning("MissionCall: " + game_types::Name(type) + " has no playable levels; not offered");
        return;
    }
    // Refused by another popup that is up or coming in: an offer the player cannot see would
    // slow the ride and start a mission by itself, so it does neither and comes again later.
    UIAnim* panel = main.Get();
    // Show can be refused and leave the status as it was, which is why the status is read again
    // below. With no panel set, both tests are skipped and the offer goes ahead.
    if (panel && panel->status() == UIAnimStatus::IsHide) panel->Show();
    if (panel && panel->status() != UIAnimStatus::IsShow && panel->status() != UIAnimStatus::IsShowing) {
        engine::Debug::LogWarning("MissionCall: " + game_types::Name(type) + " cannot be offered over another popup; "
                                  "the delay starts again");
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->StartCountDownShowCall();
        return;
    }
    // Set after the refusals above, so a refused offer leaves the type of an earlier one
    // untouched.
    missionType = type;
    // A value of 0 or more is a pending suggestion and -1 is none. Whatever type is offered, the
    // suggestion ends here, together with the guide path of the bike and of a driven car.
    if (UIInstance* ui = UIInstance::Instance(); ui && ui->missionSuggest >= 0) {
        ui->missionSuggest = -1;
        GameManager* gm = GameManager::Instance();
        if (auto* bike = gm ? gm->player.Get() : nullptr)
            if (auto* bc = bike->GetComponent<BikeComponent>()) bc->StopPath();
        // A car driven as the player vehicle has its own guide path.
        if (CarComponent* car = CarComponent::ActivePlayer()) car->StopPath();
    }
    if (OneOfTheFive(type))
        if (engine::Text* t = txtChallenge.Get()) t->SetText("Do you want to take " + ChallengeText(type));
    LogOffer("x_popup_mission_show");
    // A second offer while one is open (a marker ridden into under the popup) replaces the first
    // count instead of running beside it.
    StopRoutine(missionOn);
    missionOn = StartRoutine(CountTimeOn());
}

// Waits in real seconds because the world runs at 0.3: five game seconds would last almost 17 real
// ones. With the half second before the first step, 5 stays up for 1.5 seconds and the offer
// accepts itself after about 5.5.
engine::Routine MissionCall::CountTimeOn() {
    engine::Ref<MissionCall> self(this);
    open_ = true;
    // The delay writes the same timeToShow, so left running it would take extra seconds off this
    // count.
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->StopCountDownShowCall();
    if (engine::GameObject* b = bg.Get()) b->SetActive(true);
    engine::Time::SetTimeScale(kOfferTimeScale);
    timeToShow = kAutoAcceptSeconds;
    // Every offer opens on the full count, not on the last offer's 0.
    if (engine::Text* t = txtTime.Get()) t->SetText(std::to_string(timeToShow));
    co_await engine::WaitRealSeconds{0.5f};
    while (self.Get() && self.Get()->timeToShow > 0) {
        co_await engine::WaitRealSeconds{1.0f};
        MissionCall* me = self.Get();
        if (!me) co_return;
        --me->timeToShow;
        if (engine::Text* t = me->txtTime.Get()) t->SetText(std::to_string(me->timeToShow));
    }
    MissionCall* me = self.Get();
    if (!me) co_return;
    // The handle is dropped first because PlayMission and Close both stop missionOn, which is this
    // very routine.
    me->missionOn.Clear();
    me->LogOffer("x_popup_mission_autoaccept");
    // The bike broke while the offer was up: nothing to start, so the offer goes, without an ad.
    if (!me->PlayMission()) me->Close();
}

void MissionCall::ClickAccept() {
    if (!open_) return;
    // Logged before the attempt, so a tap refused for a broken bike is sent too. The popup then
    // stays up and the count runs on to its own end.
    LogOffer("x_popup_mission_accept");
    PlayMission();
}

// The refusal comes before any change, so the caller still has an open offer to close or keep.
bool MissionCall::PlayMission() {
    if (BikeBroken()) return false;
    StopRoutine(missionOn);
    open_ = false;
    // Set before the load is requested, so the reloaded city starts in the accepted mission.
    if (OneOfTheFive(missionType))
        if (UIInstance* ui = UIInstance::Instance()) ui->currentMission = missionType;
    if (UILoading* loading = UILoading::Current()) loading->LoadScence("BigCity");
    else engine::Debug::LogWarning("MissionCall: no loading screen; the mission cannot start");
    // open_ is already false, so OnDisable will not restore the speed when the scene goes; it has
    // to happen here.
    engine::Time::SetTimeScale(1.0f);
    if (engine::GameObject* b = bg.Get()) b->SetActive(false);
    return true;
}

void MissionCall::ClickGiveUp() {
    if (!open_) return;
    LogOffer("x_popup_mission_giveup");
    // Stopped before the ad is requested, so no automatic accept can follow a give-up.
    StopRoutine(missionOn);
    if (PlayerPreb::ShowInterMissionLater() && AdsManager::HasInstance())
        AdsManager::Instance()->ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "GIVE_UP_MISSION", {});
    // While the bike is broken no new delay is started.
    if (!BikeBroken())
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->StartCountDownShowCall();
    Close();
}

void MissionCall::OnDisable() {
    // Without an open offer the time scale may belong to something else, so it is left alone.
    if (!open_) return;
    open_ = false;
    engine::Time::SetTimeScale(1.0f);
}

void MissionCall::Close() {
    // Cleared first, so an OnDisable set off by the hiding below finds nothing left to undo.
    open_ = false;
    StopRoutine(missionOn);
    engine::Time::SetTimeScale(1.0f);
    if (engine::GameObject* b = bg.Get()) b->SetActive(false);
    if (UIAnim* panel = main.Get()) panel->Hide();
}
