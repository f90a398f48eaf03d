/*
 * Reads whole files, replaces files atomically and removes temp files that interrupted saves left
 * behind. A save writes to a locked temp file beside its target, syncs it and renames it over the
 * target, so a reader finds the old content or the new, never a mix. The clean-up relies on the
 * same name pattern and lock to tell an abandoned temp file from one in use, so writer and
 * clean-up must change together. A separate check refuses a save folder that is a symbolic link or
 * holds links to folders outside it.
 */
#include "engine/io/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Shared by WriteAtomic, which builds the name, and IsTempOf, which recognises it.
constexpr char kTempInfix[] = ".tmp.";

// write may accept only part of the data, so the loop goes on from what is done; a signal before
// any byte was written just repeats the call. On failure errno is left for the caller to report.
bool WriteFully(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// On failure out is empty, even if part of the file had been read. error may be null and is not
// touched on success.
bool ReadFile(const std::string& path, std::string& out, std::string* error, int extraFlags) {
    out.clear();
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | extraFlags);
    if (fd < 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Checked on the open descriptor, not the path, so the file tested is the file that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The size is only a hint to save reallocations. The loop reads until end of file, so a file
    // that grows, or reports size 0, is still read in full.
    if (st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The message is taken before close, which may overwrite errno.
            if (error)
                *error = std::strerror(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

bool FileIO::ReadAll(const std::string& path, std::string& out, std::string* error) {
    return ReadFile(path, out, error, 0);
}

// O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link; links among
// its parent folders are still followed.
bool FileIO::ReadSaved(const std::string& path, std::string& out, std::string* error) {
    return ReadFile(path, out, error, O_NOFOLLOW);
}

bool FileIO::WriteAtomic(const std::string& path, const std::string& data, std::string* error) {
    // mkostemp creates the file exclusively under a fresh name: concurrent writers never
    // share a temp file, and nothing already at that name is followed.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        // The temp file lies in the target's own folder, because a rename cannot cross file
        // systems.
        std::string pattern = path + kTempInfix + "XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        temp = pattern;
        if (fd < 0) {
            if (error)
                *error = temp + ": " + std::strerror(errno);
            return false;
        }
        // Held until the rename: the start-up clean-up leaves a locked temp file alone. One
        // that took the file in the moment before the lock has unlinked it: take a new one.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st {};
        // A link count of 0 means the clean-up unlinked the file before the lock was gained.
        // Attempts 0 to 7 then start over; attempt 8 keeps what it got, and if that is unlinked
        // too, the rename below fails and reports it.
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0 && attempt < 8) {
            ::close(fd);
            fd = -1;
        }
    }
    // code is passed by value, so errno is read before unlink and close can change it.
    auto fail = [&](const std::string& what, int code) {
        if (error)
            *error = what + ": " + std::strerror(code);
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    };
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on an incomplete file.
    if (!WriteFully(fd, data) || ::fsync(fd) != 0)
        return fail(temp, errno);
    // Replaces the entry at path itself: a symbolic link there is replaced, not written through.
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(path, errno);
    // A close error after fsync cannot lose the written data; the rename already happened.
    ::close(fd);
    // The rename is durable only once the folder's entry is on disk.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new content is already in place, so a failure to open or sync the folder
    // does not turn the save into an error.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

namespace {

// "<target>.tmp.XXXXXX" as mkostemp fills it in: six letters or digits.
bool IsTempOf(const std::string& name, const std::function<bool(std::string_view)>& isTarget) {
    // For "save.json.tmp.aB3xY9", 20 characters long, infixAt is 20 - 5 - 6 = 9: ".tmp." is found
    // there and "save.json" goes to isTarget. A name of 11 characters or fewer has no room for a
    // target.
    constexpr size_t kInfix = sizeof(kTempInfix) - 1, kSuffix = 6;
    if (name.size() <= kInfix + kSuffix)
        return false;
    const size_t infixAt = name.size() - kInfix - kSuffix;
    if (name.compare(infixAt, kInfix, kTempInfix) != 0)
        return false;
    for (size_t i = name.size() - kSuffix; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // isalnum depends on the locale and may accept letters above 127, which are ruled out
        // here.
        if (!std::isalnum(c) || c > 127)
            return false;
    }
    return isTarget(std::string_view(name).substr(0, infixAt));
}

// Returns the number of files removed. Each entry has to pass the tests on name, type, owner and
// age before it is opened, and whatever fails a test is skipped without an error.
int RemoveStale(const std::string& folder, const std::function<bool(std::string_view)>& isTarget,
                double minAgeSeconds) {
    const std::string dirPath = folder.empty() ? "." : folder;
    int dirFd = ::open(dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return 0;  // a missing folder holds nothing to clean
    // From here the stream owns dirFd, and closedir closes it. The calls relative to dirFd below
    // stay in this folder even if its path is renamed meanwhile.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTempOf(name, isTarget))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        // The nanosecond part may be negative and still adds up: now 100.2 and modified 98.7 give
        // 2 + (-0.5) = 1.5 seconds.
        const double age = static_cast<double>(now.tv_sec - st.st_mtim.tv_sec) +
                           static_cast<double>(now.tv_nsec - st.st_mtim.tv_nsec) * 1e-9;
        if (age < minAgeSeconds)
            continue;  // a writer may have just created it and not locked it yet
        int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        // The name may have passed to another file since fstatat, so inode and device must match
        // before the tests above count for the opened file.
        const bool same = ::fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino && opened.st_dev == st.st_dev;
        // A live writer holds the lock until its rename.
        if (same && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(dirFd, name.c_str(), 0) == 0) {
            ++removed;
            Debug::Log("FileIO: removed " + (fs::path(dirPath) / name).string() +
                       ", left by a save that did not finish");
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

}  // namespace

// Cleans up after one target only: the part before the infix must equal its file name. A path
// ending in a slash has no file name and removes nothing.
int FileIO::RemoveStaleTemps(const std::string& path, double minAgeSeconds) {
    const fs::path target(path);
    const std::string name = target.filename().string();
    if (name.empty())
        return 0;
    return RemoveStale(target.parent_path().string(), [&](std::string_view base) { return base == name; },
                       minAgeSeconds);
}

int FileIO::RemoveStaleTempsIn(const std::string& folder, const std::string& targetSuffix, double minAgeSeconds) {
    return RemoveStale(
        folder,
        [&](std::string_view base) {
            // The base must be longer than the suffix: for ".json", "a.json" matches but a bare
            // ".json" does not.
            return base.size() > targetSuffix.size() &&
                   base.compare(base.size() - targetSuffix.size(), targetSuffix.size(), targetSuffix) == 0;
        },
        minAgeSeconds);
}

namespace {

// rel is inside base (both canonical).
bool Within(const fs::path& base, const fs::path& p) {
    auto b = base.begin(), e = base.end();
    auto i = p.begin();
    for (; b != e; ++b, ++i)
        if (i == p.end() || *i != *b)
            return false;
    return true;
}

// Folders already logged by OwnFolderUsable. The reset callback calls this function again, so the
// flag is set before registering to keep it from registering twice.
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        ResetRegistry::Add([] { Reported().clear(); });
    }
    return reported;
}
}  // namespace

// A folder that does not exist yet passes. Otherwise it must be a real folder, and each link to a
// folder found below it must lead back inside it.
bool FileIO::CheckOwnFolder(const std::string& folder, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    std::error_code ec;
    fs::file_status self = fs::symlink_status(folder, ec);
    if (ec || self.type() == fs::file_type::not_found)
        return true;
    if (fs::is_symlink(self))
        return fail(folder + " is a symbolic link");
    if (!fs::is_directory(self))
        return fail(folder + " is not a folder");
    // Within needs both sides canonical, so the root is resolved once here and each link target
    // below.
    fs::path root = fs::canonical(folder, ec);
    if (ec)
        return fail(folder + ": " + ec.message());
    // The walk does not descend into linked folders by default, so a link back to a parent cannot
    // make it loop.
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    if (ec)
        return fail(folder + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec)
            return fail(folder + ": " + ec.message());
        if (!it->is_symlink(ec))
            continue;
        std::error_code targetError;
        // Links to files are harmless: saves replace them and reads refuse them.
        if (!fs::is_directory(it->path(), targetError))
            continue;
        fs::path target = fs::canonical(it->path(), targetError);
        if (targetError || !Within(root, target))
            return fail(it->path().string() + " is a symbolic link to a folder outside " + folder);
    }
    return true;
}

// The check runs on every call, but a refusal is logged once per folder until the reset, whichever
// user asks: insert reports true only for a folder not yet in the set.
bool FileIO::OwnFolderUsable(const std::string& folder, const std::string& user) {
    std::string why;
    if (CheckOwnFolder(folder, &why))
        return true;
    if (Reported().insert(folder).second)
        Debug::LogError(user + ": the folder " + folder + " is refused (" + why +
                        "); going on without saving there");
    return false;
}

}  // namespace engine
