/*
 * An interface with a single start-up call, whose implementations can be deleted through it.
 */
#pragma once

namespace Tov::Starter2 {

class ITovStarterInitializable {
public:
    virtual ~ITovStarterInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace Tov::Starter2
