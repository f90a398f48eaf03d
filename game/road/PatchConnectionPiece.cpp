/*
 * Snaps a two-ended road piece onto a given point and heading, and hands back the point and
 * heading at its far end so that a further piece can be joined there. The static list holds the
 * pieces free for use: Awake and DeActivate add to it, AttachAndActivate and OnDestroy take out of
 * it. Listeners of onActiveChange are told after the piece has moved, so they see its new place.
 * PatchLoadMarker is a separate trigger that looks at the bus's heading.
 */
#include "game/road/PatchConnectionPiece.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/road/EntryMarker.h"
#include "game/vehicles/Bus.h"
#include "toolkit/Mathf2.h"

using engine::Vector3;

std::vector<engine::Ref<PatchConnectionPiece>> PatchConnectionPiece::availablePieces;

void PatchConnectionPiece::Awake() { availablePieces.emplace_back(this); }

void PatchConnectionPiece::Start() { ownTransform = transform(); }

void PatchConnectionPiece::OnDestroy() {
    // References whose piece is already gone are dropped in the same pass.
    std::erase_if(availablePieces, [this](const engine::Ref<PatchConnectionPiece>& p) { return p == this || !p; });
}

void PatchConnectionPiece::AttachAndActivate(const Vector3& worldPosition, const Vector3& forward,
                                             Vector3& nextWorldPosition, Vector3& nextForward) {
    EntryMarker* a = entryA.Get();
    EntryMarker* b = entryB.Get();
    // Without both entries the piece stays inactive and in the list, and the outputs repeat the
    // inputs, so the caller's road end is unchanged.
    if (!a || !b) {
        engine::Debug::LogError("PatchConnectionPiece " + gameObject()->name() + ": needs both entries");
        nextWorldPosition = worldPosition;
        nextForward = forward;
        return;
    }
    active = true;
    std::erase_if(availablePieces, [this](const engine::Ref<PatchConnectionPiece>& p) { return p == this; });
    // The road turns in the ground plane only, so height is dropped from the heading; a purely
    // vertical one would leave a zero vector and falls back to +Z.
    Vector3 d(forward.x, 0, forward.z);
    d = engine::Vec3::Magnitude(d) > 0.0f ? engine::Vec3::Normalized(d) : Vector3(0, 0, 1);
    const bool byB = Mathf2::BetterRandomInt(0, 1) == 0;
    EntryMarker* attach = byB ? b : a;
    EntryMarker* exit = byB ? a : b;
    // An entry's forward points out of the piece, so its reverse is the way into the piece, which
    // has to line up with d.
    const Vector3 back = -attach->GetTransform()->forward();
    float angle = engine::Vec3::Angle(d, back);
    std::ostringstream line;
    line << "PatchConnectionPiece: AttachAndActivate " << angle << " " << gameObject()->name();
    engine::Debug::Log(line.str());
    // Angle has no sign, so the cross product picks the side. With d = (0, 0, 1) and back = (1, 0,
    // 0) its y is 1, so the 90 degrees become -90.
    if (engine::Vec3::Cross(d, back).y > 0.0f)
        angle = -angle;
    transform()->Rotate(Vector3(0.0f, angle, 0.0f), engine::Space::Self);
    // This must follow the rotation, which swings the entry to another place; the shift is
    // measured from where the entry is now.
    transform()->SetPosition(transform()->position() + (worldPosition - attach->GetTransform()->position()));
    nextForward = exit->GetTransform()->forward();
    nextWorldPosition = exit->GetTransform()->position();
    onActiveChange.Raise(this, true);
}

void PatchConnectionPiece::DeActivate() {
    engine::Debug::Log("Patch Connection Piece: DeActivate ");
    active = false;
    transform()->SetPosition(Vector3(0, 5000, 0));
    availablePieces.emplace_back(this);
    onActiveChange.Raise(this, false);
}

void PatchLoadMarker::Start() {
    if (auto* r = gameObject()->GetComponent<engine::Renderer>())
        r->SetEnabled(false);
}

void PatchLoadMarker::OnTriggerEnter(engine::Collider* other) {
    engine::Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
    if (!body || !body->gameObject()->GetComponent<Bus>())
        return;
    // Below 90 degrees the bus is heading roughly the marker's way; oncoming passes are ignored.
    if (engine::Vec3::Angle(body->transform()->forward(), transform()->forward()) < 90.0f)
        onTrigger.Raise(this);
}
