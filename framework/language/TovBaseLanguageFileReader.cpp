#include "framework/language/TovBaseLanguageFileReader.h"

#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/io/Resources.h"
#include "framework/core/TovLogger.h"

namespace Tov::Base::Language::Services {

namespace {

// One parse off the main thread. The worker touches only the job's texts and tables and
// then sets `parsed` with release order; the main thread reads the tables only after it
// has seen the flag with acquire order, which publishes them without a lock.
struct ParseJob {
    std::string mainText;
    std::string customText;
    TovBaseLanguageTables tables;
    int malformedMain = 0;
    int malformedCustom = 0;
    std::atomic<bool> parsed{false};
    std::thread worker;

    void Run() {
        malformedMain = TovBaseLanguageFileReader::ParseLanguageText(mainText, tables.first);
        malformedCustom = TovBaseLanguageFileReader::ParseLanguageText(customText, tables.second);
        parsed.store(true, std::memory_order_release);
    }
    void Start() {
        try {
            worker = std::thread([this] { Run(); });
        } catch (const std::system_error& e) {
            // No thread to be had: parse here rather than never finishing the load.
            TovLogger::LogWarning(TovBaseLanguageFileReader::LogTag(),
                                  std::string("Parsing on the main thread: ") + e.what());
            Run();
        }
    }
    bool Parsed() const { return parsed.load(std::memory_order_acquire); }
    // The routine (and this job with it) can be destroyed mid-parse when its world goes
    // away; the worker must be done before the job's memory is.
    ~ParseJob() {
        if (worker.joinable())
            worker.join();
    }
};

// The next line of a text split at "\n", "\r" or "\r\n"; false at the end.
bool NextLine(std::string_view text, size_t& pos, std::string_view& line) {
    if (pos > text.size())
        return false;
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
        line = text.substr(pos);
        pos = text.size() + 1;
        return true;
    }
    line = text.substr(pos, end - pos);
    pos = end + 1;
    if (text[end] == '\r' && pos < text.size() && text[pos] == '\n')
        ++pos;
    return true;
}

// The quoted text after the prefix, up to the closing quote that ends the line; none when
// the line does not end with a quote after its prefix (a cut-off or otherwise broken line).
std::optional<std::string_view> QuotedText(std::string_view line, std::string_view prefix) {
    if (line.size() <= prefix.size() || line.back() != '"')
        return std::nullopt;
    return line.substr(prefix.size(), line.size() - prefix.size() - 1);
}

}  // namespace

const std::string& TovBaseLanguageFileReader::LogTag() {
    static const std::string tag = TovLogger::ColorTag("magenta", "TovBaseLanguageFileReader");
    return tag;
}

TovBaseLanguageFileReader::~TovBaseLanguageFileReader() {
    // Running routines would call back into this reader; stop them between their steps.
    for (auto& [key, record] : readTasksLookup)
        if (record.task)
            record.task->Stop();
}

int TovBaseLanguageFileReader::ParseLanguageText(std::string_view languageText, TovBaseLanguageTable& table) {
    int malformed = 0;
    size_t pos = 0;
    std::string_view line;
    while (NextLine(languageText, pos, line)) {
        if (!line.starts_with(PrefixMsgId))
            continue;
        std::optional<std::string_view> key = QuotedText(line, PrefixMsgId);
        if (!key)
            ++malformed;
        // The line after a msgid line always belongs to its entry.
        std::string_view valueLine;
        if (!NextLine(languageText, pos, valueLine))
            break;
        std::optional<std::string_view> value;
        if (valueLine.starts_with(PrefixMsgStr)) {
            value = QuotedText(valueLine, PrefixMsgStr);
            if (!value)
                ++malformed;
        }
        if (key && value && !value->empty())
            table.insert_or_assign(std::string(*key), std::string(*value));
    }
    return malformed;
}

std::string TovBaseLanguageFileReader::GetLanguageFilePath(const std::string& moduleKey,
                                                           TovBaseLanguage language, bool isCustom) {
    std::string path = moduleKey;
    path += LanguageFileDirectory;
    path += TovBaseLanguageName(language);
    if (isCustom)
        path += LanguageFileCustom;
    path += LanguageFileExtension;
    return path;
}

void TovBaseLanguageFileReader::ReadLanguageFile(const std::string& moduleKey, TovBaseLanguage language,
                                                 ReadCallback OnComplete) {
    unsigned long serial = ++nextSerial_;
    auto task =
        std::make_unique<TovBaseTask>(ReadRoutine(moduleKey, language, std::move(OnComplete), serial));
    readTasksLookup[moduleKey] = ReadRecord{serial, std::move(task)};
}

bool TovBaseLanguageFileReader::IsReadingLanguageFile(const std::string& moduleKey) const {
    return readTasksLookup.contains(moduleKey);
}

TovBaseTaskRoutine TovBaseLanguageFileReader::ReadRoutine(std::string moduleKey, TovBaseLanguage language,
                                                          ReadCallback OnComplete, unsigned long serial) {
    // The engine reads resources at once; the task runner's first step already comes a frame
    // after the request, as an asynchronous resource load would.
    std::string mainPath = GetLanguageFilePath(moduleKey, language, false);
    std::string customPath = GetLanguageFilePath(moduleKey, language, true);
    std::optional<std::string> mainText = engine::Resources::LoadText(mainPath);
    std::optional<std::string> customText = engine::Resources::LoadText(customPath);

    TovBaseLanguageTables tables;
    if (mainText) {
        auto job = std::make_unique<ParseJob>();
        job->mainText = std::move(*mainText);
        job->customText = customText ? std::move(*customText) : std::string();
        job->Start();
        while (!job->Parsed()) co_yield engine::NextFrame{};
        if (job->worker.joinable())
            job->worker.join();
        tables = std::move(job->tables);
        if (job->malformedMain > 0)
            TovLogger::LogWarning(LogTag(), "Skipped " + std::to_string(job->malformedMain) +
                                                " malformed lines in " + mainPath);
        if (job->malformedCustom > 0)
            TovLogger::LogWarning(LogTag(), "Skipped " + std::to_string(job->malformedCustom) +
                                                " malformed lines in " + customPath);
    }

    if (OnComplete)
        OnComplete(moduleKey, tables);
    auto it = readTasksLookup.find(moduleKey);
    if (it != readTasksLookup.end() && it->second.serial == serial)
        readTasksLookup.erase(it);  // drops our task handle; the routine itself ends right after
}

}  // namespace Tov::Base::Language::Services
