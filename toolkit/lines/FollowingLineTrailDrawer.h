#pragma once
// Leaves a trail behind its object through a LineTrailDrawer it adds to it.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "toolkit/lines/LineTrailDrawer.h"

class FollowingLineTrailDrawer : public engine::Behaviour {
public:
    engine::Ref<LineTrailDrawer> drawer;
    float lineWidth = 15;
    float drawInterval = 0.1f;
    engine::MaterialPtr material;

    void SetColor(const engine::Color& color);
    void StartDrawing();
    void StopDrawing();
    void Clear();

    void Awake() override;

    static void describe(engine::ClassBuilder<FollowingLineTrailDrawer>&) {}
};
