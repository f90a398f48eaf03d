/*
 * Translates between key codes and text names in both directions, through a pair of maps that are
 * built on first use and only read afterwards. A key has one name for output but may have several
 * for input: the constructor fills both maps through Add, then puts extra spellings into the name
 * map alone. Lookup by name folds case first, and a miss in either direction gives KeyCode::None
 * or an empty string, not an error.
 */
#include "engine/input/KeyCode.h"

#include "engine/core/Strings.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>

namespace engine {
namespace {

struct KeyNames {
    std::map<std::string, KeyCode> byName;
    std::map<int, std::string> byCode;

    // emplace leaves an existing entry as it is, so the first insertion wins in both maps and the
    // order of the calls matters.
    void Add(KeyCode k, const std::string& name) {
        byName.emplace(name, k);
        byCode.emplace(static_cast<int>(k), name);  // the first name of a key is its name
    }

    KeyNames() {
        Add(KeyCode::Backspace, "backspace");
        Add(KeyCode::Tab, "tab");
        Add(KeyCode::Clear, "clear");
        Add(KeyCode::Return, "return");
        Add(KeyCode::Pause, "pause");
        Add(KeyCode::Escape, "escape");
        Add(KeyCode::Space, "space");
        Add(KeyCode::Delete, "delete");
        // Printable punctuation is named by its character.
        for (int c : {33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                      58, 59, 60, 61, 62, 63, 64, 91, 92, 93, 94, 95, 96})
            Add(static_cast<KeyCode>(c), std::string(1, static_cast<char>(c)));
        // Digit d is found d places after Alpha0 and Keypad0, so both runs must stay consecutive
        // in the enum. For d = 7 the top row key becomes "7" and the keypad key "[7]"; the
        // brackets keep the two apart in byName.
        for (int d = 0; d <= 9; ++d) {
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d), std::to_string(d));
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + d), "[" + std::to_string(d) + "]");
        }
        // Works because the letter codes equal lowercase ASCII, 'a' being 97.
        for (int c = 'a'; c <= 'z'; ++c) Add(static_cast<KeyCode>(c), std::string(1, static_cast<char>(c)));
        Add(KeyCode::KeypadPeriod, "[.]");
        Add(KeyCode::KeypadDivide, "[/]");
        Add(KeyCode::KeypadMultiply, "[*]");
        Add(KeyCode::KeypadMinus, "[-]");
        Add(KeyCode::KeypadPlus, "[+]");
        // Plain "enter" means the keypad key; the main one is "return".
        Add(KeyCode::KeypadEnter, "enter");
        Add(KeyCode::KeypadEquals, "[=]");
        Add(KeyCode::UpArrow, "up");
        Add(KeyCode::DownArrow, "down");
        Add(KeyCode::RightArrow, "right");
        Add(KeyCode::LeftArrow, "left");
        Add(KeyCode::Insert, "insert");
        Add(KeyCode::Home, "home");
        Add(KeyCode::End, "end");
        Add(KeyCode::PageUp, "page up");
        Add(KeyCode::PageDown, "page down");
        // F1 itself is f = 1, hence the - 1: f = 15 gives F1 + 14, named "f15".
        for (int f = 1; f <= 15; ++f)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1), "f" + std::to_string(f));
        Add(KeyCode::Numlock, "numlock");
        Add(KeyCode::CapsLock, "caps lock");
        Add(KeyCode::ScrollLock, "scroll lock");
        Add(KeyCode::RightShift, "right shift");
        Add(KeyCode::LeftShift, "left shift");
        Add(KeyCode::RightControl, "right ctrl");
        Add(KeyCode::LeftControl, "left ctrl");
        Add(KeyCode::RightAlt, "right alt");
        Add(KeyCode::LeftAlt, "left alt");
        Add(KeyCode::RightCommand, "right cmd");
        Add(KeyCode::LeftCommand, "left cmd");
        Add(KeyCode::Menu, "menu");
        for (int m = 0; m <= 6; ++m)
            Add(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + m), "mouse " + std::to_string(m));
        // Aliases that scripts and people type.
        byName.emplace("esc", KeyCode::Escape);
        byName.emplace("enter", KeyCode::KeypadEnter);
        byName.emplace("leftshift", KeyCode::LeftShift);
        byName.emplace("rightshift", KeyCode::RightShift);
        byName.emplace("left control", KeyCode::LeftControl);
        byName.emplace("right control", KeyCode::RightControl);
        byName.emplace("uparrow", KeyCode::UpArrow);
        byName.emplace("downarrow", KeyCode::DownArrow);
        byName.emplace("leftarrow", KeyCode::LeftArrow);
        byName.emplace("rightarrow", KeyCode::RightArrow);
    }
};

// The local static is built at the first call, so lookups made during another file's static
// initialisation still find full maps.
const KeyNames& Names() {
    static const KeyNames names;
    return names;
}

}  // namespace

// The input is lowered but the stored names are not, so a name added in the constructor must be
// lowercase to be found. "ESC" becomes "esc" and gives Escape, whose own name is "escape": a round
// trip may change the spelling.
KeyCode KeyCodeFromName(std::string_view name) {
    const std::string lower = ToLowerAscii(name);
    auto& n = Names().byName;
    auto it = n.find(lower);
    return it == n.end() ? KeyCode::None : it->second;
}

std::string KeyCodeName(KeyCode key) {
    auto& n = Names().byCode;
    auto it = n.find(static_cast<int>(key));
    return it == n.end() ? std::string() : it->second;
}

}  // namespace engine
