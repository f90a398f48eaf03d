/*
 * Exercises a static store that maps ids to shared tables of typed values and holds one bus
 * texture beside them. Tables go in and come out as the same shared object, so writer, store and
 * reader all see one another's changes. Clearing affects the ids alone, while a class reset also
 * drops the texture. Tests use pointer identity, use counts and weak pointers to tell who still
 * owns what.
 */
#include "game/flow/SaveGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "tests/testing/WorldFixture.h"

namespace {

using engine::Debug;
using engine::LogType;

// The store is static and outlives each test, so it is emptied on both sides: tables left by other
// tests cannot leak in, and these cannot leak out.
class SaveGameTest : public WorldTest {
protected:
    SaveGameTest() { SaveGame::ResetClassState(); }
    ~SaveGameTest() override { SaveGame::ResetClassState(); }
};

// One row for each kind of value: how to write it under the name "v", how to recognise it again,
// and a getter of a different kind that must refuse it.
struct KindCase {
    const char* name;
    std::function<void(SaveTable&)> write;
    std::function<bool(const SaveTable&)> readsBack;
    // Reading the value as another kind must give none.
    std::function<bool(const SaveTable&)> otherKindIsNone;
};

TEST_F(SaveGameTest, EveryKindReadsBackAsStoredAndNotAsAnotherKind) {
    // The values are chosen to show loss. The int is the lowest 32-bit value, written as a
    // subtraction because 2147483648 does not fit an int literal, and 0.1f has no exact binary
    // form, so the equality holds only if the same float comes back.
    const std::vector<KindCase> cases = {
        {"string", [](SaveTable& t) { t.SetString("v", "patch 07"); },
         [](const SaveTable& t) { return t.GetString("v") == std::optional<std::string>("patch 07"); },
         [](const SaveTable& t) { return !t.GetInt("v"); }},
        {"int", [](SaveTable& t) { t.SetInt("v", -2147483647 - 1); },
         [](const SaveTable& t) { return t.GetInt("v") == std::optional<int32_t>(-2147483647 - 1); },
         [](const SaveTable& t) { return !t.GetFloat("v"); }},
        {"float", [](SaveTable& t) { t.SetFloat("v", 0.1f); },
         [](const SaveTable& t) { return t.GetFloat("v") == std::optional<float>(0.1f); },
         [](const SaveTable& t) { return !t.GetInt("v"); }},
        {"vector",
         [](SaveTable& t) {
             t.SetVector3("v", {1.5f, -2, 1e6f});
         },
         [](const SaveTable& t) {
             return t.GetVector3("v") == std::optional<engine::Vector3>({1.5f, -2, 1e6f});
         },
         [](const SaveTable& t) { return !t.GetRotation("v"); }},
        {"rotation", [](SaveTable& t) { t.SetRotation("v", engine::Quaternion(0.5f, 0.5f, -0.5f, 0.5f)); },
         [](const SaveTable& t) {
             return t.GetRotation("v") ==
                    std::optional<engine::Quaternion>(engine::Quaternion(0.5f, 0.5f, -0.5f, 0.5f));
         },
         [](const SaveTable& t) { return !t.GetVector3("v"); }},
        {"int array",
         [](SaveTable& t) {
             t.SetIntArray("v", {3, 0, -1, 7});
         },
         [](const SaveTable& t) {
             return t.GetIntArray("v") == std::optional<std::vector<int32_t>>({3, 0, -1, 7});
         },
         [](const SaveTable& t) { return !t.GetInt("v"); }},
        {"minigame", [](SaveTable& t) { t.SetMinigame("v", MinigameType::Painting6); },
         [](const SaveTable& t) {
             return t.GetMinigame("v") == std::optional<MinigameType>(MinigameType::Painting6);
         },
         // An enum stored is not its number.
         [](const SaveTable& t) { return !t.GetInt("v"); }},
    };
    // Every row uses the same id and value name with a fresh table, so each save also replaces the
    // previous row's table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = SaveTable::Create();
        c.write(*table);
        SaveGame::Save("id", table);
        auto back = SaveGame::Load("id");
        ASSERT_TRUE(back);
        EXPECT_TRUE(c.readsBack(*back));
        // Clearing after the correct read makes the single error counted below belong to the
        // wrong-kind read alone.
        Debug::ClearCapture();
        EXPECT_TRUE(c.otherKindIsNone(*back));
        EXPECT_EQ(Debug::Count(LogType::Error), 1);
        // The wrong read leaves the value as it was.
        EXPECT_TRUE(c.readsBack(*back));
    }
}

TEST_F(SaveGameTest, AbsentIdAndAbsentNameGiveNoneWithoutError) {
    EXPECT_EQ(SaveGame::Load("nothing"), nullptr);
    auto table = SaveTable::Create();
    SaveGame::Save("busevents", table);
    Debug::ClearCapture();
    // The id exists and only the name is missing. That is an ordinary answer of none, unlike a
    // value of the wrong kind, which logs an error.
    EXPECT_FALSE(SaveGame::Load("busevents")->GetFloat("dirtpercentage"));
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

TEST_F(SaveGameTest, TablesAreHeldByReference) {
    auto table = SaveTable::Create();
    table->SetFloat("dirtpercentage", 0.25f);
    SaveGame::Save("busevents", table);
    // The writer changes its table after saving: the store sees it.
    table->SetFloat("dirtpercentage", 0.75f);
    // Comparing raw pointers proves that Load returns the saved table itself; a copy with equal
    // contents would fail.
    EXPECT_EQ(SaveGame::Load("busevents").get(), table.get());
    EXPECT_EQ(SaveGame::Load("busevents")->GetFloat("dirtpercentage"), 0.75f);
    // And a reader's change is the store's.
    SaveGame::Load("busevents")->SetInt("extra", 4);
    EXPECT_EQ(table->GetInt("extra"), 4);
}

TEST_F(SaveGameTest, SaveReplacesAndClearRemovesOneIdOrAll) {
    auto first = SaveTable::Create();
    auto second = SaveTable::Create();
    // The id "a" is saved twice, so the second table must replace the first, and Ids must list "a"
    // once. The first table stays in the store under "b".
    SaveGame::Save("a", first);
    SaveGame::Save("a", second);
    SaveGame::Save("b", first);
    EXPECT_EQ(SaveGame::Load("a"), second);
    SaveGame::Clear("absent");  // nothing happens
    EXPECT_EQ(SaveGame::Ids(), (std::vector<std::string>{"a", "b"}));
    SaveGame::Clear("a");
    EXPECT_EQ(SaveGame::Load("a"), nullptr);
    EXPECT_EQ(SaveGame::Load("b"), first);
    SaveGame::Clear();
    EXPECT_TRUE(SaveGame::Ids().empty());
    // The tables themselves are untouched: whoever holds them still can read them.
    EXPECT_EQ(first.use_count(), 1);
}

TEST_F(SaveGameTest, ClearKeepsTheBusTexture) {
    auto texture = engine::Texture2D::Create(8, 4);
    SaveGame::SetBusTexture(texture);
    SaveGame::Save("animal0", SaveTable::Create());
    SaveGame::Clear();
    // The texture is kept apart from the ids, so a Clear without an id empties the tables and
    // still returns the same texture here.
    EXPECT_EQ(SaveGame::GetBusTexture(), texture);
}

TEST_F(SaveGameTest, SetBusTextureLogsSizeMarksItAndDropsThePreviousOne) {
    std::weak_ptr<engine::Texture2D> old;
    {
        // This pointer ends with the block, leaving the store as the owner. The weak pointer can
        // then show whether replacing the texture really lets it go.
        auto first = engine::Texture2D::Create(16, 16);
        old = first;
        SaveGame::SetBusTexture(first);
    }
    // Setting the first texture is also a call to SetBusTexture, so the log is emptied before the
    // size message of the second is looked for.
    Debug::ClearCapture();
    auto painted = engine::Texture2D::Create(512, 256);
    SaveGame::SetBusTexture(painted);
    EXPECT_TRUE(Debug::Contains("Saving bus texture 512,256"));
    EXPECT_TRUE(painted->keepAcrossLoads());
    EXPECT_EQ(SaveGame::GetBusTexture(), painted);
    EXPECT_TRUE(old.expired());
}

TEST_F(SaveGameTest, SetBusTextureWithTheTextureItHoldsKeepsIt) {
    std::weak_ptr<engine::Texture2D> watch;
    {
        auto painted = engine::Texture2D::Create(4, 2);
        // A single red pixel makes it possible to tell later that the contents survived, and not
        // merely the object.
        painted->SetPixel(1, 1, engine::Color(1, 0, 0, 1));
        watch = painted;
        SaveGame::SetBusTexture(painted);
    }
    // The store is handed the very texture it holds, with no other lasting owner. Disposing of the
    // old texture without noticing that it is also the new one would destroy the painting.
    SaveGame::SetBusTexture(SaveGame::GetBusTexture());
    ASSERT_FALSE(watch.expired());
    auto held = SaveGame::GetBusTexture();
    ASSERT_EQ(held, watch.lock());
    EXPECT_EQ(held->width(), 4);
    EXPECT_TRUE(held->isReadable());
    EXPECT_EQ(held->GetPixel(1, 1).r, 1.0f);
}

TEST_F(SaveGameTest, ANewWorldStartsWithAnEmptyStore) {
    SaveGame::Save("patchglobal", SaveTable::Create());
    SaveGame::SetBusTexture(engine::Texture2D::Create(2, 2));
    // Unlike Clear, the class reset must drop the texture as well as the tables.
    SaveGame::ResetClassState();
    EXPECT_TRUE(SaveGame::Ids().empty());
    EXPECT_EQ(SaveGame::GetBusTexture(), nullptr);
}

}  // namespace
