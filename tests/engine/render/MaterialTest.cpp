/*
 * Checks how materials find their shader by name and how they store property values. The shader is
 * looked up when the Material is constructed, so a custom shader is registered first. A value set
 * on the material takes precedence over the shader's default. The error counts depend on SetUp
 * clearing the log capture.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderClasses.h"

namespace engine {
namespace {

class MaterialTest : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        Debug::ClearCapture();
        RegisterRenderClasses();
    }
    World world;
};

TEST_F(MaterialTest, TheGameShaderNamesAreRegistered) {
    for (const char* name : {"Vertex Color Only", "Unlit/Texture", "Unlit/Transparent", "Diffuse",
                             "Sprites/Default", "Transparent/Diffuse", "Particles/Alpha Blended"}) {
        const Shader* s = Shader::Find(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->name, name);
        // An unknown name also yields a non-null shader, the fallback, so the null check alone
        // would prove nothing.
        EXPECT_FALSE(s->isFallback()) << name;
    }
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
    const Shader* vc = Shader::Find("Vertex Color Only");
    EXPECT_TRUE(vc->usesVertexColor);
    EXPECT_EQ(vc->blend, BlendMode::AlphaBlend);
    EXPECT_EQ(Shader::Find("Transparent/Diffuse")->renderQueue, RenderQueue::Transparent);
}

TEST_F(MaterialTest, UnknownShaderFallsBackWithOneErrorPerName) {
    Material a("Custom/Nope");
    Material b("Custom/Nope");
    Material c("Custom/Other");
    EXPECT_TRUE(a.shader()->isFallback());
    EXPECT_EQ(a.shader(), Shader::Fallback());
    // Three materials but two distinct names: the second use of a name that already failed logs
    // nothing more.
    EXPECT_EQ(Debug::Count(LogType::Error), 2);
    EXPECT_TRUE(Debug::Contains("Custom/Nope"));
    // The exact lookup returns null instead of the fallback, and it logs no error.
    EXPECT_EQ(Shader::FindExact("Custom/Nope"), nullptr);
    EXPECT_EQ(Debug::Count(LogType::Error), 2);
    (void)b;
    (void)c;
}

TEST_F(MaterialTest, ContentCanRegisterItsOwnShaders) {
    Shader s;
    s.name = "Bus/Windows";
    s.usesMainTexture = true;
    // Defaults are stored as a Vector4, and a float property reads its x, here 0.5.
    s.properties = {{"_Alpha", ShaderPropertyType::Float, Vector4(0.5f, 0, 0, 0)}};
    const Shader* registered = Shader::Register(s);
    Material m("Bus/Windows");
    EXPECT_EQ(m.shader(), registered);
    EXPECT_TRUE(m.HasProperty("_Alpha"));
    EXPECT_EQ(m.GetFloat("_Alpha"), 0.5f);
    EXPECT_FALSE(m.HasProperty("_PercTexB"));
    // Setting a property the shader does not declare is accepted, and HasProperty reports it from
    // then on.
    m.SetFloat("_PercTexB", 0.25f);
    EXPECT_TRUE(m.HasProperty("_PercTexB"));
    EXPECT_EQ(m.GetFloat("_PercTexB"), 0.25f);
}

TEST_F(MaterialTest, NamedPropertiesAndMainTexture) {
    Material m("Diffuse");
    EXPECT_EQ(m.color(), Color::white());  // the shader's default
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_AddColor"));
    // An undeclared colour that was never set reads as clear.
    EXPECT_EQ(m.GetColor("_AddColor"), Color::clear());
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));

    auto tex = Texture2D::Create(4, 4);
    m.SetMainTexture(tex);
    m.SetMainTextureOffset({0.25f, -0.5f});
    m.SetColor("_AddColor", Color(0.1f, 0.2f, 0.3f, 0));
    m.SetColor(Color::red());
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.25f, -0.5f));
    EXPECT_EQ(m.GetColor("_Color"), Color::red());
    // Colours and vectors share one store, so a value written as a colour can be read back as a
    // vector.
    EXPECT_EQ(m.GetVector("_AddColor"), Vector4(0.1f, 0.2f, 0.3f, 0));
    EXPECT_TRUE(m.HasProperty("_AddColor"));

    // The copy has its own id and its own property values, but refers to the same texture.
    Material copy(m);
    EXPECT_NE(copy.id(), m.id());
    EXPECT_EQ(copy.mainTexture(), tex);
    copy.SetColor(Color::blue());
    EXPECT_EQ(m.color(), Color::red());

    EXPECT_EQ(m.renderQueue(), RenderQueue::Geometry);
    m.SetRenderQueue(3100);
    EXPECT_EQ(m.renderQueue(), 3100);
}

}  // namespace
}  // namespace engine
