#include "engine/io/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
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

bool FileIO::ReadSaved(const std::string& path, std::string& out, std::string* error) {
    return ReadFile(path, out, error, O_NOFOLLOW);
}

bool FileIO::WriteAtomic(const std::string& path, const std::string& data, std::string* error) {
    // mkostemp creates the file exclusively under a fresh name: concurrent writers never
    // share a temp file, and nothing already at that name is followed.
    std::string pattern = path + ".tmp.XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    const std::string temp = pattern;
    if (fd < 0) {
        if (error)
            *error = temp + ": " + std::strerror(errno);
        return false;
    }
    bool good = WriteFully(fd, data) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && good) {
        good = false;
        savedErrno = errno;
    }
    if (!good) {
        if (error)
            *error = temp + ": " + std::strerror(savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        if (error)
            *error = path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is durable only once the folder's entry is on disk.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

namespace {
namespace fs = std::filesystem;

// rel is inside base (both canonical).
bool Within(const fs::path& base, const fs::path& p) {
    auto b = base.begin(), e = base.end();
    auto i = p.begin();
    for (; b != e; ++b, ++i)
        if (i == p.end() || *i != *b)
            return false;
    return true;
}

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
    fs::path root = fs::canonical(folder, ec);
    if (ec)
        return fail(folder + ": " + ec.message());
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
