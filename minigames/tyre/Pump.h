/*
 * Declares a pump that takes one press at a time: pushed blocks further touches until
 * OnHandlePushed clears it.
 */
#pragma once
// The tyre pump: drives up to the tyre, and each press of its handle pushes a share of
// air into it.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Animation;
}
class FlatTire;

class Pump : public DispatchingBehaviour {
public:
    using OnPumpOver = engine::Event<>;

    OnPumpOver OnNextStep;
    // Share of the tyre's clip per press: 0.25 fills it at the fourth, as 0.75 + 0.25 reaches 1.
    float airByPush = 0.25f;
    // Set by ConnectPipe and cleared by DisconnectPipe; while null a press adds no air.
    engine::Ref<FlatTire> tire;
    engine::Ref<engine::Animation> animation;
    bool pushed = false;
    std::vector<engine::Vector3> path;
    // Next point to head for; equal to path.size() once the path is used up.
    size_t pathIndex = 0;

    void OnTouch(const engine::Value& touch);
    void PushHandle();
    void ActivateHandle();
    void DeactivateHandle();
    void ConnectPipe(FlatTire* flatTire);
    void DisconnectPipe();
    void OnPipeConnected();
    void OnPipeDisconnected();
    void OnHandlePushed();
    void PlayPush();
    void Dispose();
    void DefinePath(const std::vector<engine::Vector3>& points);
    void MoveOnThePath();
    void OnMoved();

    void Start() override;

    static void describe(engine::ClassBuilder<Pump>& b);

private:
    float Play(const char* clip);
};
