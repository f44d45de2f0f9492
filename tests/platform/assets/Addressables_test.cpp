/*
 * Checks loading by address, where a request returns an operation at once and the result arrives
 * on a later frame. The fixture points the resource root at the test world's data folder and
 * registers one template; a test then makes a request, steps the world and looks at the
 * operation's status, result and callback. Templates, JSON files and a custom provider are all
 * covered, as are owners that disappear and routines that wait. The root, the template and the
 * provider are global, so each is put back or removed after use.
 */
#include "platform/assets/Addressables.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

using engine::AsyncOperationStatus;

struct Settings {
    int timeout = 0;
};
// Found by the JSON library through the argument's namespace, so it must stay beside Settings. A
// missing key or a value of the wrong type throws, which is how the bad file below comes to fail.
void from_json(const nlohmann::json& j, Settings& s) { j.at("timeout").get_to(s.timeout); }

// Carries nothing. It serves as an owner for requests and as a sign that an instance really came
// from the registered template.
class Marker : public engine::Component {};

class AddressablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the root is replaced, so that TearDown can restore it for tests that expect
        // the default.
        previous_ = engine::Resources::Root();
        engine::Resources::SetRoot(tw_.dataDir());
        // The template is a function that builds the object on demand. It stays registered beyond
        // the test object's life, so TearDown has to remove it.
        engine::Templates::Register("Motor/Motor_3.prefab", [](engine::GameObject* parent) {
            auto* go = engine::GameObject::Create("Motor_3", parent);
            go->AddComponent<Marker>();
            return go;
        });
    }
    void TearDown() override {
        engine::Templates::Unregister("Motor/Motor_3.prefab");
        engine::Resources::SetRoot(previous_);
    }

    testing_support::TestWorld tw_;
    std::filesystem::path previous_;
};

TEST_F(AddressablesTest, TemplateAddressCompletesOnALaterFrameWithSomethingInstantiable) {
    auto* owner = engine::GameObject::Create("owner")->AddComponent<Marker>();
    tw_.Step();
    // No step lies between this reading and the request, so a completion inside the call would
    // give the same frame number and fail the comparison below.
    const long long requested = engine::Time::frameCount();
    long long completedAt = -1;
    auto op = engine::Addressables::LoadAsync<engine::TemplateAsset>(
        "Motor/Motor_3.prefab", owner, [&](engine::AssetLoad<engine::TemplateAsset>&) {
            completedAt = engine::Time::frameCount();
        });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->status(), AsyncOperationStatus::None);
    tw_.Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_GT(completedAt, requested);
    EXPECT_EQ(op->status(), AsyncOperationStatus::Succeeded);
    // Instantiate runs the function registered in SetUp, which explains the name and the Marker
    // checked next.
    auto* bike = op->Result()->Instantiate();
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->name(), "Motor_3");
    EXPECT_NE(bike->GetComponent<Marker>(), nullptr);
}

TEST_F(AddressablesTest, RequestMadeInsideAFrameCompletesOnTheNextOne) {
    struct Requester : engine::Component {
        std::shared_ptr<engine::AssetLoad<engine::TemplateAsset>> op;
        long long requestedAt = -1, completedAt = -1;
        void Update() override {
            // Makes the request once only; a second one would overwrite both the operation and the
            // frame it was made in.
            if (op) return;
            requestedAt = engine::Time::frameCount();
            op = engine::Addressables::LoadAsync<engine::TemplateAsset>(
                "Motor/Motor_3.prefab", this,
                [this](auto&) { completedAt = engine::Time::frameCount(); });
        }
    };
    auto* r = engine::GameObject::Create("r")->AddComponent<Requester>();
    tw_.Step();
    ASSERT_NE(r->op, nullptr);
    // The request was made during this step, so the operation must not finish in the rest of the
    // same frame.
    EXPECT_FALSE(r->op->isDone());
    tw_.Step();
    // Exactly one frame later, which is stricter than the "some later frame" of the previous test.
    EXPECT_EQ(r->completedAt, r->requestedAt + 1);
}

TEST_F(AddressablesTest, UnknownAddressFailsWithAnErrorLine) {
    bool called = false;
    // A request without an owner still gets its callback, so a null owner isn't treated like a
    // destroyed one. Failure uses the same callback as success, and the status tells them apart.
    auto op = engine::Addressables::LoadAsync<engine::TemplateAsset>("Motor/Motor_99.prefab", nullptr,
                                                                     [&](auto& o) {
                                                                         called = true;
                                                                         EXPECT_EQ(o.status(), AsyncOperationStatus::Failed);
                                                                     });
    tw_.Step();
    EXPECT_TRUE(called);
    EXPECT_EQ(op->Result(), nullptr);
    EXPECT_TRUE(tw_.log().Contains(engine::LogLevel::Error, "'Motor/Motor_99.prefab'"));
}

TEST_F(AddressablesTest, CompletionIsDroppedWhenTheOwnerIsGone) {
    auto* go = engine::GameObject::Create("owner");
    auto* owner = go->AddComponent<Marker>();
    int calls = 0;
    auto op = engine::Addressables::LoadAsync<engine::TemplateAsset>("Motor/Motor_3.prefab", owner,
                                                                     [&](auto&) { ++calls; });
    // Destroyed between the request and its completion. The load itself still finishes, and only
    // the callback is held back.
    engine::DestroyImmediate(go);
    tw_.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(calls, 0);
    op->Completed([&](auto&) { ++calls; });  // a late subscription is dropped too
    EXPECT_EQ(calls, 0);
}

TEST_F(AddressablesTest, DataAssetsAndProvidersResolveByAddress) {
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the load can read it. The address leaves out ".json".
    std::ofstream(tw_.dataDir() / "AdsSettingsAsset.json") << R"({"timeout": 7})";
    std::ofstream(tw_.dataDir() / "BadAsset.json") << R"({"timeout": "x"})";
    auto good = engine::Addressables::LoadAsync<Settings>("AdsSettingsAsset");
    auto bad = engine::Addressables::LoadAsync<Settings>("BadAsset");
    tw_.Step();
    ASSERT_EQ(good->status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(good->Result()->timeout, 7);
    EXPECT_EQ(bad->status(), AsyncOperationStatus::Failed);

    // A provider reports failure by returning null and filling in the error text.
    engine::Addressables::RegisterProvider<Settings>([](const std::string& address, std::string& error) {
        if (address != "Scripted") {
            error = "unknown";
            return std::shared_ptr<Settings>();
        }
        return std::make_shared<Settings>(Settings{42});
    });
    auto scripted = engine::Addressables::LoadAsync<Settings>("Scripted");
    // The same address loaded from its file a moment ago. It fails now because the provider is
    // asked instead and knows only "Scripted".
    auto fromFile = engine::Addressables::LoadAsync<Settings>("AdsSettingsAsset");
    tw_.Step();
    // Cleared only after the step that completes both loads. Left in place, it would answer later
    // requests for Settings.
    engine::Addressables::ClearProvider<Settings>();
    EXPECT_EQ(scripted->Result()->timeout, 42);
    EXPECT_EQ(fromFile->status(), AsyncOperationStatus::Failed);  // the provider answers for its type
}

TEST_F(AddressablesTest, RoutineCanWaitForALoad) {
    struct Waiter : engine::Component {
        bool done = false;
        AsyncOperationStatus status = AsyncOperationStatus::None;
        engine::Routine Run() {
            auto op = engine::Addressables::LoadAsync<engine::TemplateAsset>("Motor/Motor_3.prefab", this);
            // Suspends the routine until the load is done, so the status read on the next line is
            // final.
            co_await engine::WaitFor(op);
            status = op->status();
            done = true;
        }
        void Start() override { StartRoutine(Run()); }
    };
    auto* w = engine::GameObject::Create("w")->AddComponent<Waiter>();
    // The bound makes a routine that never resumes fail the test instead of hanging it.
    ASSERT_TRUE(tw_.StepUntil([&] { return w->done; }, 10));
    EXPECT_EQ(w->status, AsyncOperationStatus::Succeeded);
}

}  // namespace
