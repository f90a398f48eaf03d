#pragma once
// The disk cache: files grouped by cache key under "<persistent data>/TovBaseCacher/<key>/",
// each "<file name>.tovc". Reconciled with its registry on first use in a run; writes are
// synchronous, reads hand the bytes to a callback in a later frame. Cache keys and file
// names come from backend data: names that could leave the cache folder are refused.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/cache/TovBaseCacherRegistry.h"
#include "framework/core/TovBaseTaskRoutine.h"

namespace Tov::Base::Caching {

class TovBaseCacher : public engine::Behaviour {
public:
    // The bytes read, or null when the read failed.
    using OnReadComplete = std::function<void(const std::vector<std::uint8_t>*)>;

    static constexpr const char* CacheFileExtension = ".tovc";
    static const std::string& cacherName();

    static TovBaseCacher* Instance();

    bool WriteToCache(const std::string& cacheKey, const std::string& fileName,
                      const std::vector<std::uint8_t>& fileBytes);
    bool ReadFromCache(const std::string& cacheKey, const std::string& fileName,
                       OnReadComplete onReadComplete);
    bool IsCached(const std::string& cacheKey, const std::string& fileName);
    void ClearCache(const std::string& cacheKey);
    static std::string GetCachePath(const std::string& cacheKey);

    // Empty, ".", "..", separators, NUL, text that is not UTF-8: anything that is not one plain
    // folder or file name the registry can save.
    static bool IsSafeName(const std::string& name);
    // False (with one error line) while the data or cache folder is, or holds, a symbolic link
    // leading outside it: then nothing is cached, read from or deleted in the cache.
    static bool CacheFolderUsable();

    void OnApplicationPause(bool paused) override;

private:
    void Initialize();
    void ClearOutdatedCacheContent();
    Services::CacheEntries ReadCacheContent();
    void ClearRegistryDirtyEntries(const Services::CacheEntries& content);
    void RegisterMissingCacheContent(const Services::CacheEntries& content);
    Services::CacheEntries GetRegistryDirtyEntries(const Services::CacheEntries& content);
    bool RemoveFileFromCache(const std::string& cacheKey, const std::string& fileName);
    bool WriteFileToCache(const std::string& cacheKey, const std::string& fileName,
                          const std::vector<std::uint8_t>& fileBytes);
    void ReadFileFromCache(const std::string& cacheKey, const std::string& fileName,
                           OnReadComplete onReadComplete);
    static Tov::Base::TovBaseTaskRoutine ReadFileRoutine(std::string location, OnReadComplete onReadComplete);
    static std::string GetCacheFilePath(const std::string& cacheKey, const std::string& fileName);
    static std::string GetCacheRootPath();

    static engine::Ref<TovBaseCacher>& instance();

    Services::TovBaseCacherRegistry* registry = nullptr;
};

}  // namespace Tov::Base::Caching
