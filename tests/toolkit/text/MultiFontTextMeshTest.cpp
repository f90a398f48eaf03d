/*
 * Checks how a text mesh is built from several bitmap fonts: glyph lookup, word wrap, anchoring,
 * colours, bounds and update flags. MakeFont supplies fonts with simple round measures, and Make
 * builds a text object and commits it once. Setters only raise flags; Commit does the rebuilding,
 * so tests change properties, commit and then read the mesh arrays. Each character of capacity
 * owns four consecutive vertices, which is why character n is found at vertex 4n.
 */
#include "toolkit/text/MultiFontTextMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sprite2d/PixelPerfect.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/text/ToolkitTextClasses.h"

using namespace engine;

namespace {

// A hand-made font: every listed character is `advance` wide, its quad one unit high.
BitmapFontPtr MakeFont(const std::string& name, const std::u32string& codes, float advance = 1.0f,
                       bool dictionary = false) {
    auto font = std::make_shared<BitmapFont>();
    font->name = name;
    font->version = 1;
    font->lineHeight = 2.0f;
    font->useDictionary = dictionary;
    font->material = Material::Create("Sprites/Default");
    // All glyphs share one shape and one set of texture coordinates, so positions depend only on
    // the advance. An empty code list gives a font without glyphs, to be filled by the test.
    for (char32_t c : codes) {
        BitmapFont::Char ch;
        ch.p0 = Vector2(0, 1);
        ch.p1 = Vector2(advance, 0);
        ch.uv0 = Vector2(0.1f, 0.2f);
        ch.uv1 = Vector2(0.3f, 0.4f);
        ch.advance = advance;
        font->SetChar(c, ch);
    }
    return font;
}

class MultiFontTextMeshTest : public WorldTest {
protected:
    MultiFontTextMeshTest() { RegisterToolkitTextClasses(); }

    MultiFontTextMesh* Make(std::vector<BitmapFontPtr> fonts, const std::string& text, int maxChars = 16) {
        GameObject* go = GameObject::Create("Text");
        go->AddComponent<MeshFilter>();
        renderer = go->AddComponent<MeshRenderer>();
        auto* m = go->AddComponent<MultiFontTextMesh>();
        m->fonts = std::move(fonts);
        m->SetText(text);
        m->SetMaxChars(maxChars);
        // The first build happens here and leaves the update flags clear, so later checks see only
        // what the test itself changed.
        m->Commit();
        return m;
    }
    MeshRenderer* renderer = nullptr;
};

TEST_F(MultiFontTextMeshTest, EachCharacterComesFromTheFirstFontThatHasIt) {
    auto a = MakeFont("A", U"abd");
    auto b = MakeFont("B", U"abcd");
    // The order of the fonts is their priority: B also has a, b and d, but A comes first and B is
    // left with c alone.
    MultiFontTextMesh* m = Make({a, nullptr, b}, "abcd");
    ASSERT_EQ(m->fonts.size(), 2u);  // the empty entry is collapsed
    ASSERT_EQ(m->triangleLists.size(), 2u);
    // Each character adds six indices to its font's list, in the pattern 0, 1, 3, 2, 0, 3 from its
    // first vertex. The letter d is character 3, so its indices start at 12; c is character 2 and
    // starts at 8 in the other list.
    EXPECT_EQ(m->triangleLists[0], (std::vector<int>{0, 1, 3, 2, 0, 3, 4, 5, 7, 6, 4, 7, 12, 13, 15, 14, 12, 15}));
    EXPECT_EQ(m->triangleLists[1], (std::vector<int>{8, 9, 11, 10, 8, 11}));
    ASSERT_EQ(m->mesh->subMeshCount(), 2);
    EXPECT_EQ(renderer->sharedMaterials()[0], a->material);
    EXPECT_EQ(renderer->sharedMaterials()[1], b->material);
}

TEST_F(MultiFontTextMeshTest, DictionaryFontsAnswerForCodesWhoseAdvanceIsZero) {
    auto table = MakeFont("Table", U"");
    BitmapFont::Char zero;
    // In a table font a zero advance marks a code as absent, while a dictionary font goes by
    // whether the code was entered. The same empty glyph is therefore missing from one and present
    // in the other.
    table->SetChar(U'x', zero);
    auto dict = MakeFont("Dict", U"", 1.0f, true);
    dict->SetChar(U'x', zero);
    MultiFontTextMesh* m = Make({table}, "");
    EXPECT_FALSE(m->HasFontWithChar(U'x'));
    m->fonts = {dict};
    EXPECT_TRUE(m->HasFontWithChar(U'x'));
}

TEST_F(MultiFontTextMeshTest, WordWrapKeepsOneWordPerLineAndALongWordAlone) {
    auto font = MakeFont("F", U"abc ", 0.1f);
    // One-letter words 0.6 wide and a blank 0.1 wide, limit 1.
    font->chars[U'a'].advance = 0.6f;
    font->chars[U'b'].advance = 0.6f;
    font->chars[U'c'].advance = 3.0f;
    MultiFontTextMesh* m = Make({font}, "", 64);
    m->SetWordWrap(true);
    m->SetWrapDistance(1.0f);
    // With the blank, two words need 0.6 + 0.1 + 0.6 = 1.3, over the limit of 1, so each gets its
    // own line. The blanks at the breaks disappear, the double one included.
    m->SetText("a  b a");
    m->Commit();
    EXPECT_EQ(m->wrappedText, "a\nb\na");
    // The word is 3 wide and cannot fit on a line, yet it must not be split or put after an empty
    // line.
    m->SetText("c");
    m->Commit();
    EXPECT_EQ(m->wrappedText, "c");
}

TEST_F(MultiFontTextMeshTest, AnOverflowingWordJoinsTheNextParagraph) {
    auto font = MakeFont("F", U"ab ", 0.5f);
    MultiFontTextMesh* m = Make({font}, "", 64);
    m->SetWordWrap(true);
    m->SetWrapDistance(2.2f);
    // Each character is 0.5 wide, so "aa bb" needs 2.5 and exceeds 2.2. The word bb moves down and
    // joins the next paragraph, where "bb a" takes 2.0 and fits; in the second text "bb ab" takes
    // 2.5 and is broken again.
    m->SetText("aa bb\na");
    m->Commit();
    EXPECT_EQ(m->wrappedText, "aa\nbb a");
    // The joined line is wrapped again when its turn comes.
    m->SetText("aa bb\nab");
    m->Commit();
    EXPECT_EQ(m->wrappedText, "aa\nbb\nab");
}

TEST_F(MultiFontTextMeshTest, MiddleCentreShiftsEachLineByHalfItsWidth) {
    auto font = MakeFont("F", U"ab\n");
    MultiFontTextMesh* m = Make({font}, "", 16);
    m->SetAnchor(4);
    m->SetText("aa\nb");
    m->Commit();
    const float step = 2.0f;  // line height x scale
    const Vector2 size = m->GetMeshDimensionsForString("aa\nb");
    EXPECT_FLOAT_EQ(size.y, -2 * step);
    // The height of 4 is halved and one line is taken off, which gives 0. The first line's quads
    // thus have their top at 1, and the second line's at -1.
    const float y0 = std::abs(size.y) / 2 - step;
    // "aa" is 2 wide: from -1; "b" is 1 wide: from -0.5, one line lower.
    EXPECT_FLOAT_EQ(m->vertices[0].x, -1.0f);
    EXPECT_FLOAT_EQ(m->vertices[0].y, y0 + 1.0f);
    // The line break counts as a character too, so b is number 3 and starts at vertex 12.
    EXPECT_FLOAT_EQ(m->vertices[12].x, -0.5f);
    EXPECT_FLOAT_EQ(m->vertices[12].y, y0 - step + 1.0f);
    EXPECT_EQ(m->uvs[8], Vector2(0, 0));  // the line break's quad
}

TEST_F(MultiFontTextMeshTest, ALineBreakWithoutAGlyphDrawsOnOneLine) {
    auto font = MakeFont("F", U"ab");
    MultiFontTextMesh* m = Make({font}, "a\nb");
    // Quad 2 ("b") starts right after "a": the break's quad stays empty and the pen stays.
    EXPECT_FLOAT_EQ(m->vertices[8].x, 1.0f);
    EXPECT_FLOAT_EQ(m->vertices[8].y, m->vertices[0].y);
    EXPECT_EQ(m->vertices[4], Vector3(0));
    // The measured height still counts two lines, although the break does not move the pen when
    // the mesh is built.
    EXPECT_FLOAT_EQ(m->GetMeshDimensionsForString("a\nb").y, -4.0f);
}

TEST_F(MultiFontTextMeshTest, SettersMarkOnlyWhatChanged) {
    auto font = MakeFont("F", U"a");
    MultiFontTextMesh* m = Make({font}, "a");
    EXPECT_EQ(m->updateFlags, MultiFontTextMesh::UpdateNone);
    // Both values are already 0, so setting them again must not cause a rebuild.
    m->SetSpacing(0.0f);
    m->SetLineSpacing(0.0f);
    EXPECT_EQ(m->updateFlags, MultiFontTextMesh::UpdateNone);
    m->SetSpacing(0.5f);
    EXPECT_EQ(m->updateFlags, MultiFontTextMesh::UpdateText);
    m->SetColor(Color::red());
    // Flags add up until the next commit: the colour change must not wipe out the pending text
    // update.
    EXPECT_EQ(m->updateFlags, MultiFontTextMesh::UpdateText | MultiFontTextMesh::UpdateColors);
    m->SetMaxChars(8);
    EXPECT_TRUE(m->updateFlags & MultiFontTextMesh::UpdateBuffers);
}

TEST_F(MultiFontTextMeshTest, CapacityLimitsWhatIsDrawnAndCounted) {
    auto font = MakeFont("F", U"abcde");
    MultiFontTextMesh* m = Make({font}, "abcde", 4);
    // Capacity is 4, so the arrays hold 4 x 4 vertices and 4 x 6 indices, and the fifth letter is
    // counted in the total but not drawn.
    EXPECT_EQ(m->vertices.size(), 16u);
    EXPECT_EQ(m->NumTotalCharacters(), 5);
    EXPECT_EQ(m->NumDrawnCharacters(), 4);
    EXPECT_EQ(m->triangleLists[0].size(), 24u);
}

TEST_F(MultiFontTextMeshTest, ColoursAreAGradientFromTopToBottom) {
    auto font = MakeFont("F", U"a");
    MultiFontTextMesh* m = Make({font}, "a", 2);
    m->SetColor(Color::red());
    m->SetColor2(Color::blue());
    m->SetUseGradient(true);
    m->Commit();
    EXPECT_EQ(m->colors[0], Color::red());
    EXPECT_EQ(m->colors[1], Color::red());
    EXPECT_EQ(m->colors[2], Color::blue());
    // Vertex 7 belongs to the second, unused quad: colours fill the whole capacity, not just the
    // drawn characters.
    EXPECT_EQ(m->colors[7], Color::blue());
}

TEST_F(MultiFontTextMeshTest, PixelPerfectKeepsTheSignsOfTheScale) {
    auto font = MakeFont("F", U"a");
    MultiFontTextMesh* m = Make({font}, "a");
    PixelPerfect::Set(0.5f, 0.0f, true);
    m->SetScale(Vector3(-2, 0, 3));
    m->MakePixelPerfect();
    // Each axis takes the size 0.5 and keeps only its old sign, with 0 treated as positive.
    EXPECT_EQ(m->scale(), Vector3(-0.5f, 0.5f, 0.5f));
    // The setting is global, so it has to be cleared before other tests run.
    PixelPerfect::Clear();
}

TEST_F(MultiFontTextMeshTest, ATextChangeKeepsTheBoundsOfTheFullBuild) {
    auto font = MakeFont("F", U"a");
    MultiFontTextMesh* m = Make({font}, "a");
    const Bounds before = m->mesh->bounds();
    m->SetText("aaaa");
    m->Commit();
    // Four letters are wider than one, but a plain text update leaves the old bounds in place;
    // only the forced full build measures them anew.
    EXPECT_EQ(m->mesh->bounds().size(), before.size());
    m->ForceBuild();
    EXPECT_GT(m->mesh->bounds().size().x, before.size().x);
}

TEST_F(MultiFontTextMeshTest, WithoutFontsNothingIsBuiltAndFlagsClear) {
    MultiFontTextMesh* m = Make({nullptr}, "abc");
    EXPECT_FALSE(m->mesh);
    EXPECT_EQ(m->updateFlags, MultiFontTextMesh::UpdateNone);
    m->fonts = {MakeFont("F", U"abc")};
    // No flag is set at this point, since the fonts were assigned directly. The commit must still
    // build, because there is no mesh yet.
    m->Commit();
    EXPECT_TRUE(m->mesh);
}

}  // namespace
