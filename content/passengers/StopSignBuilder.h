#pragma once
// The stop signs of the driving scene: the overlay's sign that the child taps to pull
// in (its picture shows the kind of stop), and the plain sign at each bus stop.
namespace engine {
class Camera;
class Transform;
}  // namespace engine
class NewBusStopSign;
class NormalStopSign;

namespace content {

// Top middle of the overlay of `guiCamera`.
NewBusStopSign* BuildNewBusStopSign(engine::Camera* guiCamera);
// A pole with a round plate at `parent`'s local point; it pops up while the bus is in
// one of the stop's situations.
NormalStopSign* BuildNormalStopSign(engine::Transform* parent, float x, float z);

}  // namespace content
