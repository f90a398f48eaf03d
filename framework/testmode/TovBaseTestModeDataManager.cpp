/*
 * Persists the test-mode record as JSON text that is XORed with the product name and then Base64
 * encoded. Loading runs the steps backwards, from Base64 through XOR and a UTF-8 check to JSON,
 * and falls back to default values where a step fails. The constructor loads the member record and
 * applies the start-up rules to it; the two setters change that record and write it out at once.
 * The preference key is built the same way for reading and writing, so both sides must see the
 * same product name to find the same entry.
 */
#include "framework/testmode/TovBaseTestModeDataManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovLogger.h"

#ifndef BUSGAME_TESTMODE_PREFS_KEY
#define BUSGAME_TESTMODE_PREFS_KEY "TovTestState"
#endif

namespace Tov::Base::TestMode::Services {

namespace {

const std::string& Tag() {
    static const std::string tag = TovLogger::ColorTag("yellow", "TovBaseTestMode");
    return tag;
}

// Length of the UTF-8 sequence that starts with lead byte c, or 0 for a byte that cannot start one.
int SequenceLength(unsigned c) {
    if (c < 0x80)
        return 1;
    if ((c >> 5) == 0x6)
        return 2;
    if ((c >> 4) == 0xE)
        return 3;
    if ((c >> 3) == 0x1E)
        return 4;
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up match none of the patterns above
    // and end here.
    return 0;
}

// Whether the bytes at i form a whole sequence of length len.
bool WholeSequence(const unsigned char* s, size_t n, size_t i, int len) {
    // The bounds test has to come before the loop below, which reads up to s[i + len - 1].
    if (len == 0 || i + len > n)
        return false;
    for (int k = 1; k < len; ++k)
        if ((s[i + k] & 0xC0) != 0x80)
            return false;
    return true;
}

// The key's UTF-16 code units, decoded from its UTF-8 text (a stray byte counts as itself).
std::vector<std::uint16_t> CodeUnits(const std::string& key) {
    std::vector<std::uint16_t> units;
    const auto* s = reinterpret_cast<const unsigned char*>(key.data());
    const size_t n = key.size();
    // Neither branch may leave i unchanged: a stray byte advances it by 1, a whole sequence by its
    // length.
    for (size_t i = 0; i < n;) {
        const int len = SequenceLength(s[i]);
        if (!WholeSequence(s, n, i, len)) {
            units.push_back(s[i]);
            ++i;
            continue;
        }
        // Indexed by sequence length, this keeps the payload bits of the lead byte. For 0xC3 0xA9
        // the lead gives 3, and (3 << 6) | 0x29 gives 0xE9. Slot 0 is a filler, since a length of
        // 0 has already taken the branch above.
        static const unsigned leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        uint32_t cp = s[i] & leadMask[len];
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        // Code points above 0xFFFF become a surrogate pair. For 0x1F600 the remainder is 0xF600,
        // which gives 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(cp));
        }
        i += len;
    }
    return units;
}

// Works in place and repeats the key over the data. Applying it twice with the same key restores
// the bytes, so encryption and decryption share it.
void Xor(std::vector<std::uint8_t>& bytes, const std::string& key) {
    std::vector<std::uint16_t> units = CodeUnits(key);
    if (units.empty())
        return;  // an empty product name would be a modulo by zero
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= static_cast<std::uint8_t>(units[i % units.size()] & 0xFF);
}

// Accepts an empty buffer. XORdecrypt uses it to reject bytes that do not form text after the XOR.
bool IsUtf8(const std::vector<std::uint8_t>& bytes) {
    const unsigned char* s = bytes.data();
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const int len = SequenceLength(s[i]);
        if (!WholeSequence(s, n, i, len))
            return false;
        i += len;
    }
    return true;
}

// The result is the XOR key for both the preference name and its value, so a record saved under
// one product name is not found under another.
std::string ProductName() {
    return engine::Application::productName();
}

}  // namespace

const std::string& TovBaseTestModeDataManager::PrefsStoringKey() {
    static const std::string key = BUSGAME_TESTMODE_PREFS_KEY;
    return key;
}

std::string TovBaseTestModeDataManager::ToBase64(const std::vector<std::uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit table indexes: 77, 97, 110 become "TWFu".
        uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    // One or two bytes are left over here. One byte gives two characters and two '=' signs, so 77
    // becomes "TQ=="; two bytes give three characters and one '='.
    if (size_t rest = bytes.size() - i) {
        uint32_t v = bytes[i] << 16;
        if (rest == 2)
            v |= bytes[i + 1] << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += rest == 2 ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict decoder: line breaks, spaces and missing padding are refused. Empty text is valid and
// gives an empty vector.
std::optional<std::vector<std::uint8_t>> TovBaseTestModeDataManager::FromBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding is accepted just in the last two places of the final group. Once one '=' has
            // been seen, pad > 0 rejects a following data character, so "AB=C" fails.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                pad++;
            } else if (pad > 0 || (v[k] = value(c)) < 0) {
                return std::nullopt;
            }
        }
        // Padded places hold 0, and each '=' drops one output byte below. "TQ==" gives 19 << 18 |
        // 16 << 12 = 0x4D0000, from which the single byte 0x4D is kept.
        uint32_t word = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<std::uint8_t>(word >> 16));
        if (pad < 2)
            out.push_back(static_cast<std::uint8_t>(word >> 8));
        if (pad < 1)
            out.push_back(static_cast<std::uint8_t>(word));
    }
    return out;
}

std::string TovBaseTestModeDataManager::XORencrypt(const std::string& text, const std::string& key) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    Xor(bytes, key);
    return ToBase64(bytes);
}

std::optional<std::string> TovBaseTestModeDataManager::XORdecrypt(const std::string& text,
                                                                  const std::string& key) {
    auto bytes = FromBase64(text);
    if (!bytes)
        return std::nullopt;
    Xor(*bytes, key);
    // Text saved with a different key can still be valid Base64; this turns a result that is not
    // UTF-8 into an empty return before it reaches the JSON parser.
    if (!IsUtf8(*bytes))
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

TovBaseTestModeDataManager::TovBaseTestModeDataManager() {
    data = LoadData();
    ITovBaseTestModeDataSetter& setter = data;
    // The forced switch is consulted just when the loaded flag is off, and its effect is saved, so
    // the flag stays on in later loads.
    if (!data.IsTestModeEnabled()) {
        TovBase* root = TovBase::Instance();
        if (root && root->RuntimeCoreData().baseInformationData.forceTestModeOn) {
            setter.SetIsTestModeEnabled(true);
            SaveData(data);
        }
    }
    // The flag is read again because the block above may have turned it on. In that case the
    // loaded tier is kept; otherwise a saved tier of 2 goes back to 0 and is written out.
    if (!data.IsTestModeEnabled()) {
        setter.SetTestModeTierType(TovBaseTestModeTierType::Production);
        SaveData(data);
    }
}

// Switching off leaves the tier in the record as it is; the reset to Production happens when a
// manager is next constructed.
void TovBaseTestModeDataManager::SetIsEnabled(bool isEnabled) {
    static_cast<ITovBaseTestModeDataSetter&>(data).SetIsTestModeEnabled(isEnabled);
    SaveData(data);
}

void TovBaseTestModeDataManager::SetTierType(TovBaseTestModeTierType tierType) {
    static_cast<ITovBaseTestModeDataSetter&>(data).SetTestModeTierType(tierType);
    SaveData(data);
}

// Builds and returns a separate record without touching the data member; the constructor does the
// assignment.
TovBaseTestModeData TovBaseTestModeDataManager::LoadData() {
    TovBaseTestModeData record;
    ITovBaseTestModeDataSetter& setter = record;
    const std::string product = ProductName();
    const std::string prefsKey = XORencrypt(PrefsStoringKey(), product);
    // No entry is the normal first-run case, so the defaults are returned without a warning.
    if (!engine::PlayerPrefs::HasKey(prefsKey))
        return record;
    std::optional<std::string> text = XORdecrypt(engine::PlayerPrefs::GetString(prefsKey), product);
    if (!text) {
        TovLogger::LogWarning(Tag(), "Saved test mode state is unreadable; using the defaults.");
        return record;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so fails the next check.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        TovLogger::LogWarning(Tag(), "Saved test mode state is not a record; using the defaults.");
        return record;
    }
    // Each field is judged separately: a missing one keeps its default, and a bad flag does not
    // discard a good tier.
    if (auto it = json.find("isTestModeEnabled"); it != json.end()) {
        if (it->is_boolean())
            setter.SetIsTestModeEnabled(it->get<bool>());
        else
            TovLogger::LogWarning(Tag(), "Saved test mode flag has the wrong type; keeping off.");
    }
    // The range is tested as long long before narrowing to int, so a huge number cannot wrap into
    // 0 to 2. A new tier needs the upper bound raised as well.
    if (auto it = json.find("testModeTierType"); it != json.end()) {
        // A value outside the tiers (a tampered preference) would leave the backend without
        // an address: it reads as Production.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 2)
            setter.SetTestModeTierType(static_cast<TovBaseTestModeTierType>(it->get<int>()));
        else
            TovLogger::LogWarning(Tag(), "Saved test mode tier is not a tier; using Production.");
    }
    return record;
}

void TovBaseTestModeDataManager::SaveData(const TovBaseTestModeData& record) {
    nlohmann::json json;
    // The two field names must match those looked up in LoadData.
    json["isTestModeEnabled"] = record.IsTestModeEnabled();
    json["testModeTierType"] = static_cast<int>(record.TestModeTierType());
    const std::string product = ProductName();
    engine::PlayerPrefs::SetString(XORencrypt(PrefsStoringKey(), product), XORencrypt(json.dump(), product));
    engine::PlayerPrefs::Save();
}

}  // namespace Tov::Base::TestMode::Services
