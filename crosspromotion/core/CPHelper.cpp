#include "crosspromotion/core/CPHelper.h"

#include "engine/input/Input.h"

namespace Tov::CrossPromotion {

bool CPHelper::SingleInputCheck() {
    return engine::Input::touchCount() < 2;
}

}  // namespace Tov::CrossPromotion
