/*
 * Works the colour out afresh from cleanColor on each LateUpdate, so the dirt blend and the added
 * light never build up from frame to frame.
 */
#include "content/minigames/MaterialStandIn.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace content {

void MaterialStandIn::LateUpdate() {
    auto* r = GetComponent<engine::Renderer>();
    auto m = r ? r->material() : nullptr;
    if (!m)
        return;
    engine::Color c = cleanColor;
    if (m->HasProperty("_PercTexB"))
        c = engine::Color::Lerp(cleanColor, dirtyColor, m->GetFloat("_PercTexB"));
    if (m->HasProperty("_AddColor")) {
        const engine::Color add = m->GetColor("_AddColor");
        // A sum above 1 is cut to 1; alpha is left alone.
        c = engine::Color(std::min(1.0f, c.r + add.r), std::min(1.0f, c.g + add.g), std::min(1.0f, c.b + add.b),
                          c.a);
    }
    m->SetColor(c);
}

}  // namespace content
