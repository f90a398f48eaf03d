/*
 * Keeps files on disk in one folder per cache key and matches them with a registry of last-use
 * times. The first Instance() call creates the component and runs Initialize, which sets the
 * registry pointer and, if the folder is usable, drops expired entries and reconciles registry and
 * disk. Writes reach the disk first and are registered only on success; reads check IsCached,
 * start a task and renew the entry's time. File paths come from GetCacheFilePath, whose empty
 * result means a refused name and counts as failure. The registry is saved when the application
 * pauses.
 */
#include "framework/cache/TovBaseCacher.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/FileIO.h"
#include "engine/io/Http.h"
#include "framework/cache/TovBaseCacherLogHelper.h"
#include "framework/core/TovBaseTask.h"

namespace fs = std::filesystem;

namespace Tov::Base::Caching {

using Services::CacheEntries;
using Services::TovBaseCacherLogHelper;
using Services::TovBaseCacherRegistry;

namespace {
// Control characters (NUL among them) shown as \xNN so the log line stays one readable name.
std::string Printable(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // The byte is unsigned, so UTF-8 bytes from 0x80 up fail both tests and pass unchanged; as
        // signed values they would be negative and be escaped as control characters.
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // High half first, then low: a newline, 0x0a, gives 0 and 10 and is shown as \x0a.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool IsValidUtf8(const std::string& name) {
    // With its default error handler dump() throws on invalid UTF-8, so a trial dump tells whether
    // the string can be written as JSON.
    try {
        (void)nlohmann::json(name).dump();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string Describe(const std::string& cacheKey, const std::string& fileName) {
    return "\n Cache key: " + cacheKey + "\n File name: " + fileName;
}
}  // namespace

const std::string& TovBaseCacher::cacherName() {
    static const std::string name = "TovBaseCacher";
    return name;
}

engine::Ref<TovBaseCacher>& TovBaseCacher::instance() {
    static engine::Ref<TovBaseCacher> ref;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        // Set before Add, so the callback is registered once per process and its own call of
        // instance() does not register another.
        resetRegistered = true;
        engine::ResetRegistry::Add([] { TovBaseCacher::instance() = nullptr; });
    }
    return ref;
}

TovBaseCacher* TovBaseCacher::Instance() {
    auto& ref = instance();
    // Also empty after the reset callback has run, so the next call builds a new component and
    // reconciles the cache again.
    if (!ref) {
        engine::GameObject* go = engine::GameObject::Create(cacherName());
        TovBaseCacher* cacher = go->AddComponent<TovBaseCacher>();
        // Stored before Initialize, so a nested Instance() call during start-up would get this
        // component and not create a second.
        ref = cacher;
        cacher->Initialize();
        engine::DontDestroyOnLoad(go);
    }
    return ref.Get();
}

// The separator set is built with an explicit length of 3, because a plain C string would end at
// its NUL and that byte would not be searched for. Dots are refused only as the whole names "."
// and "..", so "a..b" passes.
bool TovBaseCacher::IsSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // The registry is saved as JSON: a name that is not valid UTF-8 could never be saved.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && IsValidUtf8(name);
}

// Asked anew on each call, not remembered, so a folder replaced during the run is noticed by the
// next write, read or delete.
bool TovBaseCacher::CacheFolderUsable() {
    return engine::FileIO::OwnFolderUsable(engine::Application::persistentDataPath(), cacherName()) &&
           engine::FileIO::OwnFolderUsable(GetCacheRootPath(), cacherName());
}

std::string TovBaseCacher::GetCacheRootPath() {
    return (fs::path(engine::Application::persistentDataPath()) / cacherName()).string();
}

std::string TovBaseCacher::GetCachePath(const std::string& cacheKey) {
    // An empty key gives an empty path without a log line; only a refused name is logged.
    if (cacheKey.empty())
        return "";
    if (!IsSafeName(cacheKey)) {
        TovBaseCacherLogHelper::LogError("Refusing an unsafe cache key.\n Cache key: " + Printable(cacheKey));
        return "";
    }
    return (fs::path(GetCacheRootPath()) / cacheKey).string();
}

// Key "ads" and file "a.png" give a path ending in ads/a.png.tovc. The extension is added to the
// whole name, so stem() in ReadCacheContent gets "a.png" back.
std::string TovBaseCacher::GetCacheFilePath(const std::string& cacheKey, const std::string& fileName) {
    if (cacheKey.empty() || fileName.empty())
        return "";
    if (!IsSafeName(cacheKey) || !IsSafeName(fileName)) {
        // Both names come from backend data; either could point outside the cache folder.
        TovBaseCacherLogHelper::LogError("Refusing an unsafe cache name." +
                                         Describe(Printable(cacheKey), Printable(fileName)));
        return "";
    }
    return (fs::path(GetCacheRootPath()) / cacheKey / (fileName + CacheFileExtension)).string();
}

// ---- start-up ----

void TovBaseCacher::Initialize() {
    TovBaseCacherLogHelper::Log("Initializing");
    // Set before the early return below, since the public methods use this pointer without a null
    // check even when the folder is not usable.
    registry = &TovBaseCacherRegistry::Instance();
    if (!CacheFolderUsable()) {
        // Keep the registry as saved: clean-up would judge it against a folder we do not trust.
        registry->LoadRegistry();
        return;
    }
    if (registry->LoadRegistry()) {
        TovBaseCacherLogHelper::Log("Cleaning up and sanity check");
        // Expired files go before the folder is listed; listed first, they would look unregistered
        // and come back with a new time.
        ClearOutdatedCacheContent();
        CacheEntries content = ReadCacheContent();
        // Both steps use the same listing: this one drops entries without a file, the next adds
        // files without an entry.
        ClearRegistryDirtyEntries(content);
        RegisterMissingCacheContent(content);
    } else {
        TovBaseCacherLogHelper::Log("Rebuilding registry");
        // The last-use times are not available here, so each file found starts with the current
        // time and a full period before it expires.
        registry->UpdateEntry(ReadCacheContent());
    }
}

void TovBaseCacher::ClearOutdatedCacheContent() {
    TovBaseCacherLogHelper::Log("Removing outdated files");
    CacheEntries removed;
    // The registry drops its entries first and reports them. Deletion results are not checked: a
    // file that stays on disk is found by ReadCacheContent and registered anew.
    registry->ClearOutdatedEntries(removed);
    for (auto& [key, names] : removed)
        for (auto& name : names) RemoveFileFromCache(key, name);
}

CacheEntries TovBaseCacher::ReadCacheContent() {
    TovBaseCacherLogHelper::Log("Reading cache content");
    CacheEntries content;
    std::error_code ec;
    fs::path root = GetCacheRootPath();
    // Before the first write there is no root folder; that is no error and gives empty content.
    if (fs::is_directory(root, ec)) {
        std::vector<fs::path> folders;
        for (auto& entry : fs::directory_iterator(root, ec)) {
            // is_directory follows links, so without the second test a link to a folder elsewhere
            // would be listed as a cache key.
            if (!entry.is_directory(ec) || entry.is_symlink(ec))
                continue;
            // Names that are not ours (not valid UTF-8) are left alone, never registered.
            if (!IsSafeName(entry.path().filename().string())) {
                TovBaseCacherLogHelper::Log("Skipping a folder of an unusable name: " +
                                            Printable(entry.path().filename().string()));
                continue;
            }
            // Collected first because the loop below removes folders, and the standard leaves open
            // whether a running directory_iterator sees such changes.
            folders.push_back(entry.path());
        }
        std::sort(folders.begin(), folders.end());  // the listing order is the file system's; make it stable
        for (auto& folder : folders) {
            // Writes killed before their rename leave temp files that would keep the folder.
            engine::FileIO::RemoveStaleTempsIn(folder.string(), CacheFileExtension);
            std::vector<std::string> names;
            for (auto& file : fs::directory_iterator(folder, ec)) {
                // A file that fails one of these tests is not listed, but it still keeps its
                // folder from being removed below.
                if (file.is_regular_file(ec) && file.path().extension() == CacheFileExtension &&
                    IsSafeName(file.path().stem().string()))
                    names.push_back(file.path().stem().string());
            }
            std::sort(names.begin(), names.end());
            std::string folderName = folder.filename().string();
            if (names.empty()) {
                std::error_code rmError;
                // remove() deletes a directory only when it is empty, so a folder with other files
                // in it stays and is just logged. Either way its key is not reported.
                if (!fs::remove(folder, rmError) || rmError)
                    TovBaseCacherLogHelper::Log(
                        "Unable to remove an empty directory from the cache content. Directory name: " +
                        folderName);
                continue;
            }
            content.emplace_back(folderName, std::move(names));
        }
    }
    TovBaseCacherLogHelper::LogMap("Following cache content was found", content);
    return content;
}

CacheEntries TovBaseCacher::GetRegistryDirtyEntries(const CacheEntries& content) {
    CacheEntries dirty;
    for (auto& key : registry->GetRegisteredCacheKeys()) {
        auto found = std::find_if(content.begin(), content.end(), [&](auto& e) { return e.first == key; });
        std::vector<std::string> registered = registry->GetRegisteredFileNames(key);
        if (found == content.end()) {
            // No listed folder for this key, so all its registered names count as dirty.
            dirty.emplace_back(key, registered);
            continue;
        }
        // With a and b registered and b and c on disk, only a is collected here; c is left to
        // RegisterMissingCacheContent.
        std::vector<std::string> missing;
        for (auto& name : registered)
            if (std::find(found->second.begin(), found->second.end(), name) == found->second.end())
                missing.push_back(name);
        if (!missing.empty())
            dirty.emplace_back(key, std::move(missing));
    }
    return dirty;
}

void TovBaseCacher::ClearRegistryDirtyEntries(const CacheEntries& content) {
    TovBaseCacherLogHelper::Log("Removing dirty registry entries");
    // The comparison is finished before anything is removed, so the registry does not change while
    // it is being read. No file is touched.
    CacheEntries dirty = GetRegistryDirtyEntries(content);
    TovBaseCacherLogHelper::LogMap("Registry drity entries", dirty);
    registry->RemoveEntry(dirty);
}

void TovBaseCacher::RegisterMissingCacheContent(const CacheEntries& content) {
    CacheEntries missing;
    // missing receives only what the registry lacks, so known files keep their last-use times.
    // Updating with the whole content would renew them all and nothing would expire.
    if (registry->IsEntryRegistered(content, missing))
        return;
    TovBaseCacherLogHelper::LogMap("Registering missing entries", missing);
    registry->UpdateEntry(missing);
}

// ---- files ----

bool TovBaseCacher::RemoveFileFromCache(const std::string& cacheKey, const std::string& fileName) {
    TovBaseCacherLogHelper::Log("Removing a cached file." + Describe(cacheKey, fileName));
    std::string path = GetCacheFilePath(cacheKey, fileName);
    // The registry is not changed here; the callers take care of the entries themselves.
    if (path.empty() || !CacheFolderUsable())
        return false;
    std::error_code ec;
    fs::remove(path, ec);  // a missing file is no error
    if (ec) {
        TovBaseCacherLogHelper::Log("Unable to remove a cached file." + Describe(cacheKey, fileName));
        return false;
    }
    return true;
}

bool TovBaseCacher::WriteToCache(const std::string& cacheKey, const std::string& fileName,
                                 const std::vector<std::uint8_t>& fileBytes) {
    TovBaseCacherLogHelper::Log("Writing to cache." + Describe(cacheKey, fileName) +
                                "\n Bytes: " + std::to_string(fileBytes.size()));
    // The entry follows the file, so a failed write registers nothing. An entry for an earlier
    // copy keeps its old time.
    if (!WriteFileToCache(cacheKey, fileName, fileBytes))
        return false;
    registry->UpdateEntry(cacheKey, fileName);
    return true;
}

bool TovBaseCacher::WriteFileToCache(const std::string& cacheKey, const std::string& fileName,
                                     const std::vector<std::uint8_t>& fileBytes) {
    std::string path = GetCacheFilePath(cacheKey, fileName);
    if (path.empty() || !CacheFolderUsable())
        return false;
    std::string details = Describe(cacheKey, fileName) + "\n Bytes: " + std::to_string(fileBytes.size());
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    bool ok = true;
    if (!fs::is_directory(folder, ec)) {
        // Also creates the cache root on the very first write. On success it clears ec, so an
        // error left by is_directory for the missing folder does not count.
        fs::create_directories(folder, ec);
        ok = !ec;
    } else if (fs::exists(path, ec)) {
        // The old file stays until the atomic write below replaces it: a crash in between
        // leaves the previous copy, never none.
        TovBaseCacherLogHelper::Log("Deleting previously cached file." + details);
    }
    // Replaced atomically, so a crash mid-write never leaves a torn file behind a valid entry.
    if (ok)
        ok = engine::FileIO::WriteAtomic(path, std::string(fileBytes.begin(), fileBytes.end()));
    if (!ok) {
        TovBaseCacherLogHelper::Log("Unable to write a file to cache." + details);
        return false;
    }
    return true;
}

bool TovBaseCacher::IsCached(const std::string& cacheKey, const std::string& fileName) {
    // The registry is asked first: a file on disk without an entry counts as not cached. The disk
    // test below catches files that vanished during the run while their entry remained.
    if (!registry->IsEntryRegistered(cacheKey, fileName))
        return false;
    std::string path = GetCacheFilePath(cacheKey, fileName);
    std::error_code ec;
    return !path.empty() && CacheFolderUsable() && fs::is_regular_file(path, ec);
}

bool TovBaseCacher::ReadFromCache(const std::string& cacheKey, const std::string& fileName,
                                  OnReadComplete onReadComplete) {
    TovBaseCacherLogHelper::Log("Reading from cache." + Describe(cacheKey, fileName));
    // False means that no read was started and the callback will not be called. True means only
    // that one was started; the callback tells how it ended.
    if (!IsCached(cacheKey, fileName))
        return false;
    ReadFileFromCache(cacheKey, fileName, std::move(onReadComplete));
    // Reading renews the last-use time, whatever the read yields, so a file in regular use does
    // not expire even if it is never written again.
    registry->UpdateEntry(cacheKey, fileName);
    return true;
}

void TovBaseCacher::ReadFileFromCache(const std::string& cacheKey, const std::string& fileName,
                                      OnReadComplete onReadComplete) {
    std::string path = fs::absolute(GetCacheFilePath(cacheKey, fileName)).string();
    // The task runs on its own; nothing needs its handle after this.
    Tov::Base::TovBaseTask task(ReadFileRoutine("file://" + path, std::move(onReadComplete)), true);
}

// A coroutine outlives the call that starts it, so both parameters are taken by value; references
// to the caller's objects could dangle after the first suspension.
Tov::Base::TovBaseTaskRoutine TovBaseCacher::ReadFileRoutine(std::string location,
                                                             OnReadComplete onReadComplete) {
    std::shared_ptr<engine::HttpRequest> request = engine::Http::ReadFile(location);
    // The condition holds its own shared pointer, so the request stays alive for as long as the
    // condition can be asked.
    engine::Until done{[request] { return request->isDone(); }};
    // Suspends until the request is done; the result is looked at only after that.
    co_yield std::move(done);
    std::string error = request->error();
    if (error.empty()) {
        TovBaseCacherLogHelper::Log("Returning a cached file.\n Bytes: " +
                                    std::to_string(request->bytes().size()) + "\n File path: " + location);
        // The bytes are reached through the request, which may go when this routine ends, so a
        // callback must copy what it wants to keep.
        if (onReadComplete)
            onReadComplete(&request->bytes());
    } else {
        TovBaseCacherLogHelper::Log("Error occurred while reading a cached file.\n File path: " + location +
                                    "\n Error returned: " + error);
        if (onReadComplete)
            onReadComplete(nullptr);
    }
}

void TovBaseCacher::ClearCache(const std::string& cacheKey) {
    // The names are a copy taken from the registry. Only registered files are deleted, and the
    // emptied folder stays until ReadCacheContent removes it at a later start.
    for (auto& name : registry->GetRegisteredFileNames(cacheKey)) RemoveFileFromCache(cacheKey, name);
    registry->EraseRegistryKey(cacheKey);
}

void TovBaseCacher::OnApplicationPause(bool paused) {
    if (!paused)
        return;
    TovBaseCacherLogHelper::Log("Application pause, trying to save registry.");
    // Times changed since the last save are lost if the process ends before a pause. Files absent
    // from the saved registry are then found on disk at the next start and registered with a new
    // time.
    if (!registry->IsRegistrySaved())
        registry->SaveRegistry();
}

}  // namespace Tov::Base::Caching
