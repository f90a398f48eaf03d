#pragma once
#include <functional>
#include <string>

// Maps a scene name to the name of its music clip (an empty name: no clip).
using MusicClipNameSupplier = std::function<std::string(const std::string& sceneName)>;
