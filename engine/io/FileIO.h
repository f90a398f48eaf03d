#pragma once
// Whole-file reads and writes with the error text of the failing call.
#include <string>

namespace engine {

class FileIO {
public:
    // Regular files only; error gets e.g. "No such file or directory".
    static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr);
    // Temp file beside the target, fsync, rename over it, fsync of the folder: after a crash
    // the file holds either the old or the new contents, never a mix.
    static bool WriteAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);
};

}  // namespace engine
