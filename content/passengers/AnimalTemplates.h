#pragma once
// The animal passengers' object templates, drawn in code: each one a different shape
// and colour, with its clips, voices and the seating game's touch collider.
#include <string>
#include <vector>

namespace content {

// Registers the templates (once per process) and returns their names in pool order.
const std::vector<std::string>& RegisterAnimalTemplates();

}  // namespace content
