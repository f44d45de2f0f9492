#pragma once
// The dialogue win: a sponsor's line over the stopped player car (talk), an item from a chest
// (phase one), then the coin reward (phase two). The rewards, counters, analytics and the way
// out are the win screen's; the mission level is raised only in the coin phase. Lives on the
// UI root, switched off between wins.
#include <cstdint>
#include <string>
#include <vector>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class UIParticleImage;
}  // namespace engine

// The chest: every win fills it by half; a full chest (or a video at half) gives the item.
class UIWinPhaseOne : public engine::Component {
public:
    static constexpr float kFillTime = 1.0f, kPercentFade = 0.3f, kChestScale = 1.2f;
    static constexpr float kChestScaleTime = 1.0f, kChestFade = 1.2f, kCloseDelay = 2.0f;

    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Image> item;
    engine::Ref<engine::RectTransform> chest;
    engine::Ref<engine::UIParticleImage> shiny;
    engine::Ref<engine::Text> txtPercent;
    engine::Ref<engine::GameObject> btnNoThanks;
    engine::Ref<engine::GameObject> claim, getmore;
    engine::Ref<engine::GameObject> btnAds;
    BaseItemData currentItem;

    // Raised once each time the phase ends (closed, claimed in full, or nothing left to give);
    // the coin phase's start is bound to it.
    engine::Event<> onPhaseEnd;

    void Init();
    void Click_Ads();
    void Click_Nothank();

    // The tyres, colours, skins and smokes of the catalogue the current bike does not own.
    static std::vector<BaseItemData> Candidates();

    void OnDisable() override;

private:
    void End();
    void Reveal(bool full);
    void GiveItem();
    bool open_ = false;
    uint64_t opening_ = 0;
};

// The coin reward of the win.
class UIWinPhaseTwo : public engine::Component {
public:
    static constexpr float kSpawnSlide = 1.0f, kSpawnX = 794.0f, kClaimDelay = 2.0f;

    engine::Ref<engine::Text> txtTotalReward;
    engine::Ref<engine::Text> txtX3;
    engine::Ref<engine::GameObject> claim;
    engine::Ref<engine::Image> btnClaimX3;
    engine::Ref<engine::RectTransform> parSpawn;
    engine::Ref<engine::UIParticleImage> parCoin;
    int reward = 0;
    int bonus = 0;
    bool isClaimed = false;

    // Starts the coin phase; refused while it is on (one start per win).
    void Init();
    void ClickClaim();
    void ClickClaimX3();
    void ClickNext();
    void MoveScene();
    void LoadScene();

    void OnDisable() override;

private:
    uint64_t opening_ = 0;
    bool leaving_ = false;
};

class UIWinTalk : public engine::Component {
public:
    static constexpr float kVfxSlide = 1.2f, kVfxEndX = 1024.0f;
    static constexpr float kFillTime = 2.5f, kTitleMove = 0.5f, kTitleEndY = -300.0f, kTitleScale = 0.8f;
    static constexpr float kTalkSlide = 0.5f, kTalkEndY = -600.0f, kTalkHold = 1.5f;
    static constexpr engine::Vector2 kTitleStart{368.0f, -540.0f}, kTalkStart{330.0f, 180.0f};

    engine::Ref<engine::RectTransform> title;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::RectTransform> talk;
    engine::Ref<engine::RectTransform> vfx;
    engine::Ref<engine::Text> txtMess;
    engine::Ref<engine::UIParticleImage> firework;
    engine::Ref<engine::GameObject> uIWinPhaseZero;
    engine::Ref<UIWinPhaseOne> uIWinPhaseOne;
    engine::Ref<UIWinPhaseTwo> uIWinPhaseTwo;
    // The sponsor's lines, one drawn at random for each win.
    std::vector<std::string> sponsorLines;

    void Init();
    void ShowMess();
    // True while any phase of the sequence is on.
    bool CheckOn() const;

    void OnDisable() override;

private:
    uint64_t opening_ = 0;
};
