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
    // The temp file is locked (flock) while it is written, so a clean-up never takes a live
    // writer's file.
    static bool WriteAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);

    // Temp files that writers killed mid-save left beside `path` ("<name>.tmp.XXXXXX"), removed
    // at start-up with a log line each. Only regular files of this user, not locked by a live
    // writer and last changed at least `minAgeSeconds` ago (a writer locks its file just after
    // creating it); links, folders and other names are never touched. The number removed.
    static constexpr double kStaleTempSeconds = 30;
    static int RemoveStaleTemps(const std::string& path, double minAgeSeconds = kStaleTempSeconds);
    // The same for every file in `folder` whose name ends in `targetSuffix` (a cache folder).
    static int RemoveStaleTempsIn(const std::string& folder, const std::string& targetSuffix,
                                  double minAgeSeconds = kStaleTempSeconds);

    // A folder the game keeps its own files in (data, cache): refused when it is a symbolic
    // link itself, or holds, at any depth, a link to a folder outside it, so nothing is read,
    // written or deleted through a planted link. A missing folder is fine (it gets created).
    static bool CheckOwnFolder(const std::string& folder, std::string* error = nullptr);
    // CheckOwnFolder with one error line per refused folder and world ("<user>: the folder ...
    // is refused (...); going on without saving there").
    static bool OwnFolderUsable(const std::string& folder, const std::string& user);
};

}  // namespace engine
