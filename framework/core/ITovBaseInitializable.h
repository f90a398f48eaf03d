/*
 * Declares an interface whose implementers are set up through Initialize.
 */
#pragma once
namespace Tov::Base {

class ITovBaseInitializable {
public:
    virtual ~ITovBaseInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace Tov::Base
