/*
 * Keeps the proxy classes in one process-wide list, sorted at insertion so that readers simply
 * walk it. The module proxy manager turns the list into a fresh set of proxies through
 * CreateInstance.
 */
#include "framework/core/TovBaseReflectionHelper.h"

#include <algorithm>

namespace Tov::Base {

namespace {

struct ProxyClass {
    std::string className;
    int order;
    TovBaseReflectionHelper::ProxyFactory factory;
};

// Registrations describe the program, not a run: a new World keeps them.
std::vector<ProxyClass>& Classes() {
    static std::vector<ProxyClass> classes;
    return classes;
}

}  // namespace

void TovBaseReflectionHelper::RegisterModuleProxy(const std::string& className, int order,
                                                  ProxyFactory factory) {
    // Dropping the old entry first lets a class registered again move to its new order instead of
    // being listed twice.
    UnregisterModuleProxy(className);
    auto& classes = Classes();
    // Finds the first entry with a greater order, so equal orders keep registration order: with 10
    // and 20 listed, another 10 goes between them.
    auto at = std::upper_bound(classes.begin(), classes.end(), order,
                               [](int o, const ProxyClass& c) { return o < c.order; });
    classes.insert(at, ProxyClass{className, order, std::move(factory)});
}

void TovBaseReflectionHelper::UnregisterModuleProxy(const std::string& className) {
    std::erase_if(Classes(), [&](const ProxyClass& c) { return c.className == className; });
}

std::vector<std::string> TovBaseReflectionHelper::GetInterfaceImplementers() {
    std::vector<std::string> names;
    for (auto& c : Classes()) names.push_back(c.className);
    return names;
}

std::vector<std::unique_ptr<ITovBaseModuleProxy>> TovBaseReflectionHelper::CreateInstance() {
    std::vector<std::unique_ptr<ITovBaseModuleProxy>> proxies;
    // A factory that returns null is left out, so the result may be shorter than the list of class
    // names.
    for (auto& c : Classes())
        if (auto proxy = c.factory())
            proxies.push_back(std::move(proxy));
    return proxies;
}

}  // namespace Tov::Base
