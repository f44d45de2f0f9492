#pragma once
// Catalogue item records: everything the game offers that has a kind, an id and prices.
// Pictures, textures, meshes and materials are named by their asset names.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/GameTypes.h"
#include "platform/math/Color.h"

struct UnlockPrice {
    UnlockType unlockType = UnlockType::None;
    int unlockPrice = 0;  // coins, gems or km; for a girl, the km of her distance target
};

struct BaseItemData {
    ItemType itemType = ItemType::None;
    int id = 0;
    std::string itemAvatar;
    std::vector<UnlockPrice> unlockPrice;
};

struct CarItemData : BaseItemData {
    std::string name;
    std::string tier;  // "C", "B", "A", "S", "S+" or "SS"
    int star = 0;
    float speed = 0.0f;
    float accel = 0.0f;
    float handling = 0.0f;
    float nitro = 0.0f;
};

// An empty rear name means the front mesh serves both wheels.
struct RimItemData : BaseItemData {
    std::string meshFName;
    std::string meshRName;
};

struct TireItemData : BaseItemData {
    std::string texture;
};

struct DishBrakeItemData : BaseItemData {
    std::string texture;
};

struct BrakeItemData : BaseItemData {
    std::string material;
};

struct ColorItemData : BaseItemData {
    engine::Color color;
};

struct SkinItemData : BaseItemData {};

// A rider outfit piece: the index of its model on the rider (-1 = wear none), tinted with
// `color` or textured with `texture`.
struct CharacterItem : BaseItemData {
    CusItemType cusItemType = CusItemType::None;
    int idPos = 0;
    std::string texture;
    engine::Color color;
};

struct Custom {
    std::string mesh;
    std::string texture;
};

struct Girl : BaseItemData {
    std::string name;
    Custom hair;
    Custom glasses;
    Custom shoes;
    Custom pants;
    Custom shirt;
    Custom set;
    float height = 1.0f;  // her figure's scale (0.8 to 1.2)
};

void from_json(const nlohmann::json& j, UnlockPrice& v);
void from_json(const nlohmann::json& j, BaseItemData& v);
void from_json(const nlohmann::json& j, CarItemData& v);
void from_json(const nlohmann::json& j, RimItemData& v);
void from_json(const nlohmann::json& j, TireItemData& v);
void from_json(const nlohmann::json& j, DishBrakeItemData& v);
void from_json(const nlohmann::json& j, BrakeItemData& v);
void from_json(const nlohmann::json& j, ColorItemData& v);
void from_json(const nlohmann::json& j, SkinItemData& v);
void from_json(const nlohmann::json& j, CharacterItem& v);
void from_json(const nlohmann::json& j, Custom& v);
void from_json(const nlohmann::json& j, Girl& v);
