#pragma once
// The keyed-argument tween package: move, scale, rotate, colour, value, punch and shake
// tweens of game objects, driven by a TweenArgs table.
//
// Keys (any case): time (seconds, default 1), speed (units per second, wins over time),
// delay, easetype (name or EaseType as int, default linear), looptype (none, loop,
// pingPong), islocal, position / scale / rotation (a vector or an object whose pose is
// the target), amount, x / y / z, color / r / g / b / a, alpha, from / to (ValueTo),
// space ("self" or "world", MoveBy / MoveAdd), includechildren (colour tweens, default
// true), name, ignoretimescale, and the handlers onstart / onupdate / oncomplete, each
// with <handler>target (default: the tweened object) and <handler>params.
//
// Handlers are called by name through SendMessage; a missing handler is ignored. The
// completion handler runs at the end of every cycle (once for a tween without loop);
// ValueTo's update handler receives the current value, the others their params.
//
// A tween started during a frame first advances in the next frame's animate phase, and
// takes its start values when its delay is over (the From kinds jump to their start at
// once). While its object is inactive a tween waits. A tween whose object is destroyed
// ends without calling anything. A newer tween of the same kind and method (MoveTo after
// MoveTo) replaces a running one on the same object; value tweens never conflict.
#include <string_view>

#include "engine/math/Math.h"
#include "engine/tween/TweenArgs.h"

namespace engine {

class GameObject;

class Tween {
public:
    static void MoveTo(GameObject* target, const TweenArgs& args);
    static void MoveTo(GameObject* target, const Vector3& position, float time);
    static void MoveBy(GameObject* target, const TweenArgs& args);
    static void MoveBy(GameObject* target, const Vector3& amount, float time);
    static void MoveFrom(GameObject* target, const TweenArgs& args);
    static void MoveFrom(GameObject* target, const Vector3& position, float time);
    static void MoveAdd(GameObject* target, const TweenArgs& args);
    static void MoveAdd(GameObject* target, const Vector3& amount, float time);

    static void ScaleTo(GameObject* target, const TweenArgs& args);
    static void ScaleTo(GameObject* target, const Vector3& scale, float time);
    static void ScaleBy(GameObject* target, const TweenArgs& args);
    static void ScaleBy(GameObject* target, const Vector3& amount, float time);
    static void ScaleFrom(GameObject* target, const TweenArgs& args);
    static void ScaleFrom(GameObject* target, const Vector3& scale, float time);
    static void ScaleAdd(GameObject* target, const TweenArgs& args);
    static void ScaleAdd(GameObject* target, const Vector3& amount, float time);

    // Euler angles in degrees, each axis the short way round (RotateBy: amount in turns,
    // RotateAdd: amount in degrees, both without wrapping).
    static void RotateTo(GameObject* target, const TweenArgs& args);
    static void RotateTo(GameObject* target, const Vector3& rotation, float time);
    static void RotateBy(GameObject* target, const TweenArgs& args);
    static void RotateBy(GameObject* target, const Vector3& amount, float time);
    static void RotateFrom(GameObject* target, const TweenArgs& args);
    static void RotateFrom(GameObject* target, const Vector3& rotation, float time);
    static void RotateAdd(GameObject* target, const TweenArgs& args);
    static void RotateAdd(GameObject* target, const Vector3& amount, float time);

    // The material colour of the object's renderers (and its children's).
    static void ColorTo(GameObject* target, const TweenArgs& args);
    static void ColorTo(GameObject* target, const Color& color, float time);
    static void FadeTo(GameObject* target, const TweenArgs& args);
    static void FadeTo(GameObject* target, float alpha, float time);

    // From "from" to "to" (float, Vector2, Vector3, Vector4 or Color, after the type of
    // "from"); the object only carries the tween and receives the handlers.
    static void ValueTo(GameObject* target, const TweenArgs& args);

    // Swing out by amount and come back to the start pose.
    static void PunchPosition(GameObject* target, const TweenArgs& args);
    static void PunchPosition(GameObject* target, const Vector3& amount, float time);
    static void PunchScale(GameObject* target, const TweenArgs& args);
    static void PunchScale(GameObject* target, const Vector3& amount, float time);
    // Random offsets within amount, fading out, ending at the start position.
    static void ShakePosition(GameObject* target, const TweenArgs& args);
    static void ShakePosition(GameObject* target, const Vector3& amount, float time);

    // Stopped tweens call nothing and leave the object where it is.
    static void Stop();
    static void Stop(GameObject* target);
    static void Stop(GameObject* target, bool includeChildren);
    // By type ("move", "scale", "rotate", "color", "value", "punch", "shake"), by type and
    // method ("moveto", "scaleby") or by operation name ("fadeto"); any case.
    static void Stop(GameObject* target, std::string_view type);
    // Keeps a string literal from choosing the bool overload.
    static void Stop(GameObject* target, const char* type) {
        Stop(target, std::string_view(type ? type : ""));
    }
    static void StopByName(std::string_view name);

    // Tweens not yet ended (waiting ones too).
    static int Count();
    static int Count(GameObject* target);
    static int Count(GameObject* target, std::string_view type);
};

void RegisterTweenClasses();

}  // namespace engine
