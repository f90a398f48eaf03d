/*
 * Drives the static LanguageManager with real files: a test writes comma-separated texts into a
 * resource folder of its own, loads a language and reads snippets back. The fixture points
 * BUSGAME_RESOURCES at that folder and restores the earlier value at the end; files must be
 * written before the load that reads them. A load joins the language's file and the shared
 * "languages" file into one table, and listeners hear of a finished load but not of an abandoned
 * one. The last test follows the chain into a text component that swaps its id for the
 * translation.
 */
#include "toolkit/language/LanguageManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sprite2d/TextMesh.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/language/TextMeshLanguageSnippet.h"
#include "toolkit/text/MultiFontTextMesh.h"
#include "toolkit/text/ToolkitTextClasses.h"

using namespace engine;

namespace {

// Counters live on a test's stack while the manager is static, so each test removes them before it
// returns; a later load could otherwise call a dead object.
struct Counter {
    int loads = 0;
    void OnLoad() { ++loads; }
};

// A resource root of the test's own, with the language files it writes.
class LanguageManagerTest : public WorldTest {
protected:
    LanguageManagerTest() {
        RegisterToolkitTextClasses();
        root_ = std::filesystem::path(dataHome()) / "resources";
        std::filesystem::create_directories(root_ / "language");
        // The old value is copied into a string, because the pointer from getenv may become
        // invalid once setenv changes the variable.
        const char* old = std::getenv("BUSGAME_RESOURCES");
        if (old)
            oldRoot_ = old;
        setenv("BUSGAME_RESOURCES", root_.c_str(), 1);
        Debug::ClearCapture();
    }
    ~LanguageManagerTest() override {
        // Unset and empty are treated alike: both leave oldRoot_ empty and end in unsetenv.
        if (oldRoot_.empty())
            unsetenv("BUSGAME_RESOURCES");
        else
            setenv("BUSGAME_RESOURCES", oldRoot_.c_str(), 1);
    }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps "\r\n" and "\n" exactly as given. The temporary stream closes at the
        // end of the statement, so the file is complete before a load reads it.
        std::ofstream(root_ / "language" / (name + ".txt"), std::ios::binary) << text;
    }

private:
    std::filesystem::path root_;
    std::string oldRoot_;
};

TEST_F(LanguageManagerTest, TheCurrentValueLoadsNothingAlsoAtTheVeryFirstCall) {
    Write("Afrikaans", "a,b");
    Write("languages", "");
    // Afrikaans is the value the manager holds before any load, so this request counts as no
    // change: both files exist, yet no table is built.
    LanguageManager::Load(SystemLanguage::Afrikaans);
    EXPECT_FALSE(LanguageManager::lookup);
    EXPECT_EQ(LanguageManager::GetSnippet("a"), "");
}

TEST_F(LanguageManagerTest, PairsRunAcrossBothFilesAndTheSharedFileWins) {
    // An odd number of items: the last id takes the shared file's first item.
    Write("German", "\r\nplay,Spielen,\nhello,Hallo| Freund,\n tail");
    // Joined, the files give the pairs play/Spielen, hello/"Hallo| Freund", " tail"/"shared first"
    // and play/Los, then "odd" alone. The second "play" replaces the first, line breaks drop out,
    // and a bar stands for a comma inside a text.
    Write("languages", "shared first,play,Los,odd");
    LanguageManager::Load(SystemLanguage::German);
    EXPECT_EQ(LanguageManager::GetLoadedLanguage(), SystemLanguage::German);
    EXPECT_EQ(LanguageManager::GetSnippet("hello"), "Hallo, Freund");
    EXPECT_EQ(LanguageManager::GetSnippet(" tail"), "shared first");  // blanks are part of an id
    EXPECT_EQ(LanguageManager::GetSnippet("tail"), "");
    EXPECT_EQ(LanguageManager::GetSnippet("play"), "Los");
    EXPECT_EQ(LanguageManager::GetSnippet("odd"), "");  // a last id without text is dropped
    bool logged = false;
    // The log shows the text with its bar still in place, unlike the snippet read above, which has
    // the comma.
    for (const LogEntry& e : Debug::Captured())
        logged = logged || e.message == "added snippet hello == Hallo| Freund";
    EXPECT_TRUE(logged);
}

TEST_F(LanguageManagerTest, AMissingLanguageReadsEnglishButKeepsTheRequestedValue) {
    Write("English", "play,Play");
    Write("languages", "");
    // No French file exists here. The fallback changes which file is read and leaves the reported
    // language alone.
    LanguageManager::Load(SystemLanguage::French);
    EXPECT_EQ(LanguageManager::GetLoadedLanguage(), SystemLanguage::French);
    EXPECT_EQ(LanguageManager::GetSnippet("play"), "Play");
}

TEST_F(LanguageManagerTest, AnAbandonedLoadKeepsTableLanguageAndListeners) {
    Write("English", "play,Play");
    Write("languages", "");
    LanguageManager::Load(SystemLanguage::English);
    Counter counter;
    LanguageManager::AddListener(&counter, &Counter::OnLoad);
    // English could stand in for the missing German file, so it is the lost shared file that stops
    // the next load, before anything is replaced.
    std::filesystem::remove(std::filesystem::path(std::getenv("BUSGAME_RESOURCES")) / "language" / "languages.txt");
    LanguageManager::Load(SystemLanguage::German);
    EXPECT_EQ(LanguageManager::GetLoadedLanguage(), SystemLanguage::English);
    EXPECT_EQ(LanguageManager::GetSnippet("play"), "Play");
    EXPECT_EQ(counter.loads, 0);
    LanguageManager::RemoveListener(&counter, &Counter::OnLoad);
}

TEST_F(LanguageManagerTest, ListenersHaveNoDuplicatesAndARepeatedAddMovesToTheEnd) {
    Write("English", "");
    Write("languages", "");
    Counter a, b;
    LanguageManager::AddListener(&a, &Counter::OnLoad);
    LanguageManager::AddListener(&b, &Counter::OnLoad);
    // If this made a second entry, a.loads would be 2 after the next load.
    LanguageManager::AddListener(&a, &Counter::OnLoad);
    LanguageManager::Load(SystemLanguage::English);
    EXPECT_EQ(a.loads, 1);
    EXPECT_EQ(b.loads, 1);
    LanguageManager::RemoveListener(&a, &Counter::OnLoad);
    // German has no file and falls back to the English one. It is asked for because a repeated
    // request for English would be no change and would call nobody.
    LanguageManager::Load(SystemLanguage::German);
    EXPECT_EQ(a.loads, 1);
    EXPECT_EQ(b.loads, 2);
    LanguageManager::RemoveListener(&b, &Counter::OnLoad);
}

TEST_F(LanguageManagerTest, SnippetsShowTheTranslationAndFollowLaterLoads) {
    Write("English", "title,Bus Town");
    Write("German", "title,Busstadt");
    Write("languages", "");
    GameObject* go = GameObject::Create("Label");
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    auto* mesh = go->AddComponent<TextMesh>();
    mesh->SetFont(BitmapFont::Default());
    mesh->SetText("title");
    auto* multi = go->AddComponent<MultiFontTextMesh>();
    multi->SetText("other");
    // The snippet takes its id from the text on the mesh, so "title" has to be set before the
    // frame in which it starts.
    go->AddComponent<TextMeshLanguageSnippet>();
    Step();
    // No load yet: the id turns into an empty text, on the single-font mesh only.
    EXPECT_EQ(mesh->text(), "");
    EXPECT_EQ(multi->text(), "other");
    LanguageManager::Load(SystemLanguage::English);
    EXPECT_EQ(mesh->text(), "Bus Town");
    // The mesh reads "Bus Town" at this point, so finding "Busstadt" shows that the snippet kept
    // the id "title" and does not read it back from the mesh.
    LanguageManager::Load(SystemLanguage::German);
    EXPECT_EQ(mesh->text(), "Busstadt");
    // The object goes at once, with no frame in between, so the next load would reach a dead
    // listener if the snippet were still listed.
    engine::DestroyImmediate(go);
    LanguageManager::Load(SystemLanguage::English);  // the destroyed snippet is not called
}

}  // namespace
