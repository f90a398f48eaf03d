#pragma once
// What the module's manager, pages, orientation controllers and web views share: one
// set-up step, run by whoever owns their order.
namespace Tov::CrossPromotion {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace Tov::CrossPromotion
