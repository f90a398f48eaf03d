/*
 * Switches the three bulbs as a set and keeps the orange one blinking through a repeating timer.
 * SetColor passes each bulb its on or off state, and the bulb turns that into an alpha tween whose
 * steps come back through ColorUpdate. The bulb's on flag is the shared state: Toggle writes it,
 * while Blink and GetShownColor read it.
 */
#include "game/situations/TrafficLight.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "minigames/painting/TexturePlane.h"
#include "toolkit/TweenParams.h"

using LightColor = TrafficLight::LightColor;

void TrafficLight::Awake() { BuildBulbs(); }

void TrafficLight::BuildBulbs() {
    bulbs = {{LightColor::Red, red}, {LightColor::Orange, orange}, {LightColor::Green, green}};
}

void TrafficLight::SetColor(LightColor c, float time) {
    // A light whose bulbs were set after it was created builds its table now.
    if (bulbs.empty() || !bulbs[LightColor::Red])
        BuildBulbs();
    for (LightColor k : {LightColor::Red, LightColor::Orange, LightColor::Green}) {
        auto it = bulbs.find(k);
        if (it != bulbs.end())
            if (TrafficLightBulb* b = it->second.Get())
                b->Toggle(k == c, time);
    }
    // Ends a blink chain left over from an earlier Orange; otherwise it would switch the orange
    // bulb back on while red or green shows.
    CancelInvoke("Blink");
    if (c == LightColor::Orange)
        Blink();
}

void TrafficLight::Blink() {
    // Re-arms before toggling, so the chain runs until SetColor cancels it. The first call follows
    // directly on switching orange on, so it turns the bulb off at once and back on 0.5 s later.
    Invoke("Blink", kBlinkInterval);
    if (TrafficLightBulb* b = orange.Get())
        b->Toggle(!b->on, 0.1f);
}

// In the dark half of a blink no bulb is on, so the result is None.
LightColor TrafficLight::GetShownColor() const {
    const std::pair<LightColor, TrafficLightBulb*> order[] = {
        {LightColor::Red, red.Get()}, {LightColor::Orange, orange.Get()}, {LightColor::Green, green.Get()}};
    for (const auto& [k, b] : order)
        if (b && b->on)
            return k;
    return LightColor::None;
}

void TrafficLight::describe(engine::ClassBuilder<TrafficLight>& b) { b.Handler("Blink", &TrafficLight::Blink); }

void TrafficLightBulb::Awake() { plane = GetComponent<TexturePlane>(); }

void TrafficLightBulb::Toggle(bool _on, float time) {
    // Set before the plane lookup, so the logical state stays right even for a bulb without a
    // plane.
    on = _on;
    if (color == LightColor::Green && _on)
        engine::Debug::Log("green turning on");
    TexturePlane* p = plane.Get();
    if (!p)
        return;
    engine::Color to = p->color;
    to.a = on ? 1.0f : 0.0f;
    TweenParams params;
    params.from = engine::Value(p->color);
    params.to = engine::Value(to);
    params.time = time;
    params.easeType = engine::EaseType::easeOutCubic;
    params.onUpdate = "ColorUpdate";
    params.onUpdateTarget = gameObject();
    engine::Tween::ValueTo(gameObject(), params.ToHash());
}

void TrafficLightBulb::ColorUpdate(const engine::Value& c) {
    if (TexturePlane* p = plane.Get())
        p->color = c.AsColor(p->color);
}

void TrafficLightBulb::describe(engine::ClassBuilder<TrafficLightBulb>& b) {
    b.Handler("ColorUpdate", &TrafficLightBulb::ColorUpdate);
}
