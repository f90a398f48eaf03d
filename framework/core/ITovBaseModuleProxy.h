#pragma once
// What the framework root asks of a module. LoadAndInitializeModule is called on every
// launch and must lead, at once or later, to one OnModuleInitializedEvent with the module's
// key per call. On every change of IsModuleOnScreen the module publishes OnModuleOnScreenEvent.
#include <string>

namespace Tov::Base {

class ITovBaseModuleProxy {
public:
    virtual ~ITovBaseModuleProxy() = default;
    virtual void LoadAndInitializeModule() = 0;
    virtual std::string GetModuleKey() const = 0;
    virtual bool IsModuleOnScreen() const = 0;
};

}  // namespace Tov::Base
