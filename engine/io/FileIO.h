#pragma once
// Whole-file reads and writes with the error text of the failing call.
#include <string>

namespace engine {

class FileIO {
public:
    // Regular files only (a FIFO or device is refused without blocking); error gets e.g.
    // "No such file or directory".
    static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr);
    // The same for files the game wrote itself (saves, caches): a symbolic link in the
    // last component is refused too.
    static bool ReadSaved(const std::string& path, std::string& out, std::string* error = nullptr);
    // A temp file of a unique name beside the target (created exclusively, so a planted
    // file or link is never written through), fsync, rename over the target, fsync of the
    // folder: after a crash the file holds the old or the new contents, never a mix, and
    // the old file stays until the new one replaces it.
    static bool WriteAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);

    // A folder the game keeps its own files in (data, cache): refused when it is a symbolic
    // link itself, or holds, at any depth, a link to a folder outside it, so nothing is read,
    // written or deleted through a planted link. A missing folder is fine (it gets created).
    static bool CheckOwnFolder(const std::string& folder, std::string* error = nullptr);
    // CheckOwnFolder with one error line per refused folder and world ("<user>: the folder ...
    // is refused (...); going on without saving there").
    static bool OwnFolderUsable(const std::string& folder, const std::string& user);
};

}  // namespace engine
