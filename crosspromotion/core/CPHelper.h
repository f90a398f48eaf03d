#pragma once
namespace engine {
class GameObject;
}

namespace Tov::CrossPromotion {

class CPHelper {
public:
    // Fewer than two touches are down.
    static bool SingleInputCheck();
    // Every transform below the object (inactive ones too, not its own) ordered active
    // first, then by local z, highest first; each gets its place in that order as sibling
    // index (an index past its parent's children lands last, as the engine clamps it).
    static void SortChildren(engine::GameObject* object);
};

}  // namespace Tov::CrossPromotion
