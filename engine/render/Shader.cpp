/*
 * Owns the process-wide table of shader descriptions and looks them up by name. The public static
 * functions first call RegisterBuiltinShaders, which fills the table once, so callers need no
 * set-up order. Add is the one way in: it stores a new name or overwrites an existing one in
 * place. Shaders are not removed, so a pointer handed out stays valid while the registry lives.
 */
#include "engine/render/Shader.h"

#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {

// shaders owns the objects; byName and fallback only point into it. Holding each through a
// unique_ptr keeps those pointers good when the vector grows.
struct Registry {
    std::vector<std::unique_ptr<Shader>> shaders;  // stable addresses
    std::map<std::string, Shader*> byName;
    std::set<std::string> reportedUnknown;
    Shader* fallback = nullptr;
    bool builtins = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

ShaderProperty Prop(const std::string& name, ShaderPropertyType type, Vector4 def = Vector4(0)) {
    return ShaderProperty{name, type, def};
}

const Vector4 kWhite(1, 1, 1, 1);
const Vector4 kGrey(0.5f, 0.5f, 0.5f, 0.5f);
const Vector4 kTexDefault(1, 1, 0, 0);  // scale (1, 1), offset (0, 0)

// Registering a known name copies the new description into the old object, so those already
// holding the pointer see the change, and the fallback stays the fallback even if its name is
// registered again.
Shader* Add(const Shader& s) {
    auto& r = registry();
    if (auto it = r.byName.find(s.name); it != r.byName.end()) {
        *it->second = s;
        return it->second;
    }
    r.shaders.push_back(std::make_unique<Shader>(s));
    Shader* p = r.shaders.back().get();
    r.byName[p->name] = p;
    return p;
}

}  // namespace

// Compares addresses: a copy of the fallback shader is not the fallback.
bool Shader::isFallback() const {
    return this == registry().fallback;
}

// The result points into this shader's own property list, so it must not be kept across a change
// to that list, such as registering the same name again.
const ShaderProperty* Shader::FindProperty(const std::string& propertyName) const {
    for (auto& p : properties)
        if (p.name == propertyName)
            return &p;
    return nullptr;
}

void RegisterBuiltinShaders() {
    auto& r = registry();
    if (r.builtins)
        return;
    // Built-ins must go in only once: a second run would overwrite shaders that callers had since
    // registered under the same names.
    r.builtins = true;
    using T = ShaderPropertyType;

    Shader fallback;
    fallback.name = "Unlit/Color";
    fallback.usesColor = true;
    fallback.properties = {Prop("_Color", T::Color, kWhite)};
    // Find reads the fallback's name and returns it for unknown names, so this must be set before
    // any lookup gets that far.
    r.fallback = Add(fallback);

    Shader vc;
    vc.name = "Vertex Color Only";
    vc.usesVertexColor = true;
    vc.blend = BlendMode::AlphaBlend;
    vc.cull = CullMode::Off;
    vc.zWrite = false;
    vc.renderQueue = RenderQueue::Transparent;
    Add(vc);

    Shader ut;
    ut.name = "Unlit/Texture";
    ut.usesMainTexture = true;
    ut.properties = {Prop("_MainTex", T::Texture, kTexDefault)};
    Add(ut);

    // Variants start as copies and change only what differs; this one keeps the _MainTex property
    // of ut. An edit to a base shader here therefore reaches those copied from it.
    Shader utr = ut;
    utr.name = "Unlit/Transparent";
    utr.blend = BlendMode::AlphaBlend;
    utr.zWrite = false;
    utr.renderQueue = RenderQueue::Transparent;
    Add(utr);

    Shader utc = ut;
    utc.name = "Unlit/Transparent Cutout";
    utc.blend = BlendMode::Cutout;
    utc.renderQueue = RenderQueue::AlphaTest;
    // A float property's default sits in the first component, here 0.5. Appending keeps the
    // inherited _MainTex.
    utc.properties.push_back(Prop("_Cutoff", T::Float, Vector4(0.5f, 0, 0, 0)));
    Add(utc);

    Shader diffuse;
    diffuse.name = "Diffuse";
    diffuse.lit = true;
    diffuse.usesColor = true;
    diffuse.usesMainTexture = true;
    diffuse.properties = {Prop("_Color", T::Color, kWhite), Prop("_MainTex", T::Texture, kTexDefault)};
    Add(diffuse);
    // Each alias is a separate shader, not a second name for one object, so registering over
    // "Standard" leaves "Diffuse" as it was.
    for (const char* alias : {"Legacy Shaders/Diffuse", "Mobile/Diffuse", "Standard"}) {
        Shader a = diffuse;
        a.name = alias;
        Add(a);
    }

    Shader vl = diffuse;
    vl.name = "VertexLit";
    vl.usesVertexColor = true;
    Add(vl);

    Shader tdiff = diffuse;
    tdiff.name = "Transparent/Diffuse";
    tdiff.blend = BlendMode::AlphaBlend;
    tdiff.zWrite = false;
    tdiff.renderQueue = RenderQueue::Transparent;
    Add(tdiff);
    Shader tdiffLegacy = tdiff;
    tdiffLegacy.name = "Legacy Shaders/Transparent/Diffuse";
    Add(tdiffLegacy);

    // Copied from tdiff rather than vl, so blending, no depth writes and the transparent queue
    // come along and only vertex colour is added.
    Shader tvl = tdiff;
    tvl.name = "Transparent/VertexLit";
    tvl.usesVertexColor = true;
    Add(tvl);

    Shader cut = diffuse;
    cut.name = "Transparent/Cutout/Diffuse";
    cut.blend = BlendMode::Cutout;
    cut.renderQueue = RenderQueue::AlphaTest;
    cut.properties.push_back(Prop("_Cutoff", T::Float, Vector4(0.5f, 0, 0, 0)));
    Add(cut);

    Shader sprite;
    sprite.name = "Sprites/Default";
    sprite.usesMainTexture = true;
    sprite.usesColor = true;
    sprite.usesVertexColor = true;
    sprite.blend = BlendMode::AlphaBlend;
    sprite.cull = CullMode::Off;
    sprite.zWrite = false;
    sprite.renderQueue = RenderQueue::Transparent;
    sprite.properties = {Prop("_MainTex", T::Texture, kTexDefault), Prop("_Color", T::Color, kWhite)};
    Add(sprite);

    Shader ui = sprite;
    ui.name = "UI/Default";
    Add(ui);

    Shader pab;
    pab.name = "Particles/Alpha Blended";
    pab.usesMainTexture = true;
    pab.usesColor = true;
    pab.usesVertexColor = true;
    pab.blend = BlendMode::AlphaBlend;
    pab.cull = CullMode::Off;
    pab.zWrite = false;
    pab.renderQueue = RenderQueue::Transparent;
    pab.properties = {Prop("_TintColor", T::Color, kGrey), Prop("_MainTex", T::Texture, kTexDefault)};
    Add(pab);

    Shader padd = pab;
    padd.name = "Particles/Additive";
    padd.blend = BlendMode::Additive;
    Add(padd);

    Shader pvl = pab;
    pvl.name = "Particles/VertexLit Blended";
    // Assigned, not appended: the list copied from pab has _TintColor, which this shader replaces
    // with _Color.
    pvl.properties = {Prop("_Color", T::Color, kWhite), Prop("_MainTex", T::Texture, kTexDefault)};
    Add(pvl);

    Shader lineShader = pab;
    lineShader.name = "Sprites/Line";
    Add(lineShader);
}

const Shader* Shader::Find(const std::string& name) {
    RegisterBuiltinShaders();
    auto& r = registry();
    if (auto it = r.byName.find(name); it != r.byName.end())
        return it->second;
    // insert reports true only for a name not yet in the set, so looking up a missing shader every
    // frame logs one error until ResetShaderReports. The result is never null; use FindExact to
    // tell whether a name exists.
    if (r.reportedUnknown.insert(name).second)
        Debug::LogError("Shader '" + name + "' not found; using the fallback '" + r.fallback->name + "'");
    return r.fallback;
}

const Shader* Shader::FindExact(const std::string& name) {
    RegisterBuiltinShaders();
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const Shader* Shader::Register(const Shader& shader) {
    // Built-ins go in first so that a caller's shader with a built-in name replaces it. The other
    // way round, the later built-in registration would overwrite the caller's.
    RegisterBuiltinShaders();
    return Add(shader);
}

const Shader* Shader::Fallback() {
    RegisterBuiltinShaders();
    return registry().fallback;
}

std::vector<const Shader*> Shader::All() {
    RegisterBuiltinShaders();
    std::vector<const Shader*> out;
    // In order of first registration, the fallback first; overwriting a shader keeps its place.
    for (auto& s : registry().shaders) out.push_back(s.get());
    return out;
}

// Lets a new world report unknown names again.
void ResetShaderReports() {
    // Only the reported names are dropped. The shaders stay, registered ones included, so pointers
    // held across worlds still work.
    registry().reportedUnknown.clear();
}

}  // namespace engine
