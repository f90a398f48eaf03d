#pragma once
// The roadside building templates of the driving scene, by size. The order of each
// list is the pool's template order (a building's typeId), kept across builds so that
// a stored road layout names the same buildings.
#include <string>
#include <vector>

namespace content {

const std::vector<std::string>& LargeBuildingTemplates();
const std::vector<std::string>& SmallBuildingTemplates();
// Registers every building template with the world's template registry.
void RegisterBuildingTemplates();

}  // namespace content
