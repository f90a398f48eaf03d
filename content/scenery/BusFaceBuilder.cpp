/*
 * Builds a face from spheres and a quad and makes its animation clips from a small table of poses.
 * PoseOf gives the look of a mood, AddStateClips turns it into clips, and SetPoseCurves writes
 * those as scale curves for the mouth and both eyes. BuildBusFace puts the parts under one root
 * and adds Animation, BusFace and BusEyes to it in that order. The clips address the parts by
 * name, so the names in BuildBusFace and SetPoseCurves have to match.
 */
#include "content/scenery/BusFaceBuilder.h"

#include <string>
#include <utility>
#include <vector>

#include "content/scenes/SceneParts.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"
#include "game/scenery/BusEyes.h"
#include "game/scenery/BusFace.h"
#include "game/scenery/BusState.h"

using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace content {
namespace {

// How the mouth and the eyelids look in one mood: mouth width/height, lid height.
struct Pose {
    float mouthWidth;
    float mouthHeight;
    float lids;  // scale of the eyeballs' height: 1 open, small half closed
};

// Mouth values are final scales, whereas lids is a factor on the eye's size that is applied later.
// An unlisted state looks like idle.
Pose PoseOf(BusState s) {
    switch (s) {
        case BusState::happy: return {1.2f, 0.35f, 0.85f};
        case BusState::itch: return {0.6f, 0.15f, 0.6f};
        case BusState::sad: return {0.7f, 0.08f, 0.55f};
        case BusState::thirsty: return {0.4f, 0.3f, 0.7f};
        case BusState::show: return {1.3f, 0.45f, 1.1f};
        case BusState::move: return {0.9f, 0.2f, 1.0f};
        case BusState::idle:
        default: return {0.9f, 0.12f, 1.0f};
    }
}

const Pose kNeutral = PoseOf(BusState::idle);

// All four curves share the same key times, so mouth and eyes change together; both eyes get the
// same lid curve, so the face does not wink.
void SetPoseCurves(const AnimationClipPtr& clip, const std::vector<std::pair<float, Pose>>& keys) {
    std::vector<std::pair<float, float>> w, h, lids;
    for (const auto& [t, p] : keys) {
        w.emplace_back(t, p.mouthWidth);
        h.emplace_back(t, p.mouthHeight);
        lids.emplace_back(t, p.lids);
    }
    clip->SetCurve("Mouth", "localScale.x", AnimationCurve::Smooth(w));
    clip->SetCurve("Mouth", "localScale.y", AnimationCurve::Smooth(h));
    clip->SetCurve("RightEye", "localScale.y", AnimationCurve::Smooth(lids));
    clip->SetCurve("LeftEye", "localScale.y", AnimationCurve::Smooth(lids));
}

// Leaves the lids alone, so that only the mouth pulses when a mood breathes.
Pose Scaled(const Pose& p, float k) { return {p.mouthWidth * k, p.mouthHeight * k, p.lids}; }

// The mood clip breathes around its pose; "_in" goes from neutral to it, "_out" back.
void AddStateClips(engine::Animation* animation, BusState s, float eyeSize) {
    const std::string& name = BusStateName(s);
    const Pose p = PoseOf(s);
    const Pose neutral = kNeutral;
    // The curves replace the eye's whole height scale, so the factor must be multiplied by the
    // eye's size: sad with eyes of 0.4 gives 0.55 * 0.4 = 0.22. Without this the eyes would jump
    // to a height of 0.55.
    auto scaleLids = [eyeSize](Pose q) {
        q.lids *= eyeSize;
        return q;
    };

    AnimationClipPtr mood = AnimationClip::Create(name);
    // Starts and ends in the same pose so that it can repeat; happy goes from a mouth width of 1.2
    // to 1.32 and back within a second.
    SetPoseCurves(mood, {{0.0f, scaleLids(p)}, {0.5f, scaleLids(Scaled(p, 1.1f))}, {1.0f, scaleLids(p)}});
    animation->AddClip(mood);

    if (s == BusState::show || s == BusState::move)
        return;  // the special clips have no transitions
    AnimationClipPtr in = AnimationClip::Create(name + "_in");
    SetPoseCurves(in, {{0.0f, scaleLids(neutral)}, {0.4f, scaleLids(p)}});
    animation->AddClip(in);
    AnimationClipPtr out = AnimationClip::Create(name + "_out");
    // Ends in the pose where the "_in" clips start, so one mood can follow another through neutral
    // without a jump.
    SetPoseCurves(out, {{0.0f, scaleLids(p)}, {0.4f, scaleLids(neutral)}});
    animation->AddClip(out);
}

}  // namespace

BusFaceParts BuildBusFace(Transform* parent, const BusFaceLayout& layout) {
    BusFaceParts parts;
    GameObject* root = Node("Face", parent, layout.position);
    parts.root = root;
    Transform* rt = root->transform();

    const Color white(1, 1, 1);
    const Color black(0.05f, 0.05f, 0.05f);
    const float eyeY = 0.0f;
    GameObject* forehead = Node("Forehead", rt, Vector3(0, eyeY + layout.eyeSize, 0));
    // The orbit centres and pupils are siblings of the eyeballs, not children, so the lid curves
    // that flatten the eyeballs leave them alone.
    GameObject* rightCenter = Node("RightOrbitCenter", rt, Vector3(layout.eyeSpacing, eyeY, 0));
    GameObject* leftCenter = Node("LeftOrbitCenter", rt, Vector3(-layout.eyeSpacing, eyeY, 0));
    Part(PrimitiveType::Sphere, white, "RightEye", rt, Vector3(layout.eyeSpacing, eyeY, 0), Vector3(layout.eyeSize));
    Part(PrimitiveType::Sphere, white, "LeftEye", rt, Vector3(-layout.eyeSpacing, eyeY, 0), Vector3(layout.eyeSize));
    const float pupilSize = layout.eyeSize * 0.45f;
    const float ahead = BusEyes::kPupilDistance;
    GameObject* rightPupil =
        Part(PrimitiveType::Sphere, black, "RightPupil", rt, Vector3(layout.eyeSpacing, eyeY, ahead), Vector3(pupilSize));
    GameObject* leftPupil =
        Part(PrimitiveType::Sphere, black, "LeftPupil", rt, Vector3(-layout.eyeSpacing, eyeY, ahead), Vector3(pupilSize));
    // Starts at the idle size, so the face looks right before any clip has run.
    GameObject* mouth = Part(PrimitiveType::Quad, Color(0.55f, 0.1f, 0.1f), "Mouth", rt,
                             Vector3(0, eyeY - layout.mouthDrop, 0.05f), Vector3(kNeutral.mouthWidth, kNeutral.mouthHeight, 1));
    parts.mouth = mouth->transform();

    // The clips go in before the face so that its set-up finds them.
    auto* animation = root->AddComponent<engine::Animation>();
    // Counts on the states being numbered from 0 without gaps.
    for (int i = 0; i < kBusStateCount; ++i) AddStateClips(animation, static_cast<BusState>(i), layout.eyeSize);
    animation->SetClip(animation->GetClip(BusStateName(BusState::idle)));
    parts.animation = animation;

    parts.face = root->AddComponent<BusFace>();

    auto* eyes = root->AddComponent<BusEyes>();
    eyes->forehead = forehead->transform();
    eyes->rightOrbitCenter = rightCenter->transform();
    eyes->leftOrbitCenter = leftCenter->transform();
    eyes->rightPupilla.push_back(rightPupil->transform());
    eyes->leftPupilla.push_back(leftPupil->transform());
    eyes->eyesAngleLimit = layout.eyesAngleLimit;
    parts.eyes = eyes;
    return parts;
}

}  // namespace content
