#pragma once
// Reads a module's translation tables: the main and the custom ".po" resource of one
// language, parsed on a worker thread of their own while the main thread waits a frame
// at a time. The tables reach the caller on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "framework/core/TovBaseTask.h"
#include "framework/language/TovBaseLanguage.h"

namespace Tov::Base::Language::Services {

using TovBaseLanguageTable = std::unordered_map<std::string, std::string>;
// Main table first, custom table second.
using TovBaseLanguageTables = std::pair<TovBaseLanguageTable, TovBaseLanguageTable>;

class TovBaseLanguageFileReader {
public:
    using ReadCallback = std::function<void(const std::string& moduleKey, TovBaseLanguageTables& tables)>;

    static constexpr std::string_view LanguageFileDirectory = "/Language/";
    static constexpr std::string_view LanguageFileCustom = "Custom";
    static constexpr std::string_view LanguageFileExtension = ".po";
    static constexpr std::string_view PrefixMsgId = "msgid \"";
    static constexpr std::string_view PrefixMsgStr = "msgstr \"";

    TovBaseLanguageFileReader() = default;
    ~TovBaseLanguageFileReader();
    TovBaseLanguageFileReader(const TovBaseLanguageFileReader&) = delete;
    TovBaseLanguageFileReader& operator=(const TovBaseLanguageFileReader&) = delete;

    // Starts the read at once (its first step runs on the next frame) and records it under
    // the module key until OnComplete has run.
    void ReadLanguageFile(const std::string& moduleKey, TovBaseLanguage language, ReadCallback OnComplete);
    bool IsReadingLanguageFile(const std::string& moduleKey) const;
    static std::string GetLanguageFilePath(const std::string& moduleKey, TovBaseLanguage language,
                                           bool isCustom);

    // Adds the entries of a ".po" text to the table. Returns the number of msgid and msgstr
    // lines skipped as malformed (no closing quote). Safe on any thread: touches only its arguments.
    static int ParseLanguageText(std::string_view languageText, TovBaseLanguageTable& table);

    static const std::string& LogTag();

private:
    TovBaseTaskRoutine ReadRoutine(std::string moduleKey, TovBaseLanguage language, ReadCallback OnComplete,
                                   unsigned long serial);

    struct ReadRecord {
        unsigned long serial = 0;
        std::unique_ptr<TovBaseTask> task;
    };
    std::map<std::string, ReadRecord> readTasksLookup;
    unsigned long nextSerial_ = 0;
};

}  // namespace Tov::Base::Language::Services
