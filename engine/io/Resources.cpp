/*
 * Turns resource names into files below one root folder and reads them whole. Resolve() is the
 * centre: it validates the name, tries the exact path, then searches the folder for a file with
 * one added extension. Exists(), LoadText() and LoadBytes() all build on it, and nothing is
 * cached, so each call looks at the disk again.
 */
#include "engine/io/Resources.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The error_code overload does not throw; a path whose status cannot be read counts as no file.
bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Spells an embedded NUL as \0, so the refused name stays whole and visible in the log line.
std::string Printable(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}

}  // namespace

fs::path Resources::root() {
    const char* env = std::getenv("BUSGAME_RESOURCES");
    // A variable that is set but empty counts as unset.
    if (env && *env)
        return fs::path(env);
    return fs::path(BUSGAME_RESOURCES_DIR);
}

bool Resources::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Compares whole segments, so "a/../b" is refused while "a..b" passes. With <= a trailing
    // slash yields one last empty segment; start then becomes size + 1 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view name) {
    if (!IsValidName(name)) {
        Debug::LogError("Resources: refused resource name \"" + Printable(name) + "\"");
        return std::nullopt;
    }
    fs::path full = root() / fs::path(std::string(name));
    // An exact match wins over the extension search, so "foo" is preferred to "foo.png".
    if (IsRegularFile(full))
        return full;

    // Look for "<stem>.<ext>" beside it; pick deterministically when several exist.
    fs::path folder = full.parent_path();
    // Empty when the name ends in '/': there is no last segment to match.
    std::string stem = full.filename().string();
    if (stem.empty())
        return std::nullopt;
    std::optional<fs::path> best;
    std::error_code ec;
    // A missing folder sets ec and the loop body does not run; an error while iterating ends the
    // search with the best match so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& candidate = it->path();
        std::string fileName = candidate.filename().string();
        // At least one character must follow the dot, so "foo." does not match "foo".
        if (fileName.size() <= stem.size() + 1 || fileName.compare(0, stem.size(), stem) != 0)
            continue;
        // Only the last extension is dropped: "foo.tar" matches "foo.tar.gz", "foo" does not.
        if (fileName.find('.', stem.size()) != stem.size() ||
            fileName.find('.', stem.size() + 1) != std::string::npos)
            continue;
        if (!IsRegularFile(candidate))
            continue;
        // Directory order is unspecified, so the smallest name is kept: "foo.json" beats
        // "foo.png".
        if (!best || fileName < best->filename().string())
            best = candidate;
    }
    return best;
}

// A refused name still logs an error here, because Resolve() does.
bool Resources::Exists(std::string_view name) {
    return Resolve(name).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto path = Resolve(name);
    if (!path)
        return std::nullopt;
    std::string text;
    std::string error;
    if (!FileIO::ReadAll(path->string(), text, &error)) {
        Debug::LogError("Resources: cannot read " + path->string() + ": " + error);
        return std::nullopt;
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name) {
    auto path = Resolve(name);
    if (!path)
        return std::nullopt;
    std::string data;
    std::string error;
    if (!FileIO::ReadAll(path->string(), data, &error)) {
        Debug::LogError("Resources: cannot read " + path->string() + ": " + error);
        return std::nullopt;
    }
    // Each char converts to uint8_t modulo 256, so bytes above 127 keep their bit pattern.
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

}  // namespace engine
