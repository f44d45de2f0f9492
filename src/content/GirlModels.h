#pragma once
// The six girls as models made of primitives: one body (skin, face) on a skeleton, standing
// or seated pillion, and per girl the pieces her catalogue entry names ("girl_<id>_<piece>"
// skinned meshes and "girl_<id>_<piece>_tex" textures, generated on demand). Her look (hair
// style and colours, outfit, glasses) is the table below; the avatar pictures draw from it.
#include <memory>
#include <string>

#include "platform/math/Color.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
class GirlCustom;
struct RiderFrame;

enum class GirlHair { Long, Ponytail, Bob, Bun, Pigtails, Pixie };
enum class GirlTop { Tee, LongSleeve, CropTop, Jacket };
enum class GirlBottom { Jeans, Skirt, Shorts, Trousers };
enum class GirlSet { None, Dress, Jumpsuit };
enum class GirlPattern { Plain, Stripes, Dots, Denim, Check };

struct GirlLook {
    GirlHair hair;
    engine::Color hairColour;
    GirlTop top;
    engine::Color topColour;
    GirlPattern topPattern;
    GirlBottom bottom;
    engine::Color bottomColour;
    engine::Color shoesColour;
    bool glasses;
    engine::Color glassesColour;
    GirlSet set;
    engine::Color setColour;
    GirlPattern setPattern;
};

inline constexpr int kGirlLooks = 6;
// The look of girl `id` (ids beyond the table wrap).
const GirlLook& GirlLookOf(int id);
inline constexpr engine::Color kGirlSkin{0.96f, 0.8f, 0.68f, 1.0f};

// A standing girl under `parent` (feet at its origin, facing +Z), dressed later by its user.
GirlCustom* BuildStandingGirl(engine::GameObject* parent, const std::string& name);
// The girl riding pillion on a bike model: the same body seated behind the rider, her animator
// holding the humanoid bones; off until a girl rides along.
engine::Animator* BuildSeatedGirl(engine::GameObject* model, const RiderFrame& frame);

// The girls' skinned meshes and textures by name (null for a name that is not a girl piece).
void RegisterGirlAssets();
namespace engine {
class Texture;
}
// A girl piece's texture by name (null when the name is not one).
std::shared_ptr<engine::Texture> GirlTexture(const std::string& name);
