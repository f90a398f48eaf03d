#pragma once
// The program's module proxy classes, in the program's fixed class order. There is no type
// discovery: each module registers a factory here from its library's registration function.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ITovBaseModuleProxy.h"

namespace Tov::Base {

class TovBaseReflectionHelper {
public:
    using ProxyFactory = std::function<std::unique_ptr<ITovBaseModuleProxy>()>;

    // Registers (or replaces, by class name) a proxy class. `order` fixes the class order:
    // the advertisement proxy is 10, the cross-promotion loader 20.
    static void RegisterModuleProxy(const std::string& className, int order, ProxyFactory factory);
    static void UnregisterModuleProxy(const std::string& className);
    // The registered class names, in class order.
    static std::vector<std::string> GetInterfaceImplementers();
    // One new instance of each registered class, in class order.
    static std::vector<std::unique_ptr<ITovBaseModuleProxy>> CreateInstance();
};

}  // namespace Tov::Base
