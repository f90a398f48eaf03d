/*
 * Turns the argument list into an AppOptions, or into one message about the first argument that
 * does not fit. A loop splits each argument into a name and an optional inline value, sets the
 * flags itself and passes other values to a setter found by name in a map. The setters write
 * straight into the options being built and report only success or failure, so the loop words the
 * errors. The small parsers they call write their output only after the checks have passed.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace app {
namespace {

// Used for both float and double. from_chars ignores the locale and skips no blanks, so the
// decimal mark is a point on every machine, and " 1.5", "+1.5" and an empty text fail.
template <class T>
bool ParseFloat(const std::string& text, T* out) {
    T v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars accepts "inf" and "nan", so only the finite test keeps them out. The ptr test
    // refuses leftovers: "1.5s" stops at the "s".
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Decimal digits only. A minus sign is no part of an unsigned number for from_chars, so "-1" fails
// instead of wrapping round, and 4294967296 fails as out of range.
bool ParseUint(const std::string& text, uint32_t* out) {
    uint32_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty())
        return false;
    *out = v;
    return true;
}

bool ParseSize(const std::string& text, int* w, int* h) {
    // The split is at the first 'x': "1024x768" gives 1024 and 768, while "1024x768x2" leaves
    // "768x2", which ParseUint refuses.
    auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    uint32_t a = 0, b = 0;
    if (!ParseUint(text.substr(0, x), &a) || !ParseUint(text.substr(x + 1), &b))
        return false;
    // A window or framebuffer beyond this is a typo, not a request.
    if (a < 1 || b < 1 || a > 16384 || b > 16384)
        return false;
    *w = static_cast<int>(a);
    *h = static_cast<int>(b);
    return true;
}

// FILE or FILE@SECONDS; an '@' not followed by a number belongs to the file name.
ScreenshotRequest ParseScreenshot(const std::string& text) {
    ScreenshotRequest r{text, std::nullopt};
    auto at = text.rfind('@');
    if (at != std::string::npos) {
        float s = 0;
        if (ParseFloat(text.substr(at + 1), &s) && s >= 0) {
            r.file = text.substr(0, at);
            r.atSeconds = s;
        }
    }
    return r;
}

}  // namespace

// A repeated option overwrites the earlier value, except --screenshot and --track, which collect
// theirs in order. Parsing goes on after --help, so a bad option behind it still fails. error may
// be null.
std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    auto fail = [&](const std::string& message) -> std::optional<AppOptions> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    using Setter = std::function<bool(const std::string&)>;
    // The setters hold o by reference, so the map has to stay local to this call. Some store the
    // value before they judge it; a refused one never gets out, because the loop then returns none
    // and drops o.
    const std::map<std::string, Setter> valued = {
        {"--scene",
         [&](const std::string& v) {
             o.scene = v;
             return !v.empty();
         }},
        {"--seconds",
         [&](const std::string& v) {
             float s = 0;
             if (!ParseFloat(v, &s) || s < 0)
                 return false;
             o.seconds = s;
             return true;
         }},
        {"--dt",
         [&](const std::string& v) {
             double d = 0;
             // Stricter than --seconds, which accepts 0: a frame time of zero would not move
             // simulated time forward.
             if (!ParseFloat(v, &d) || d <= 0)
                 return false;
             o.dt = d;
             return true;
         }},
        {"--seed",
         [&](const std::string& v) {
             uint32_t s = 0;
             if (!ParseUint(v, &s))
                 return false;
             o.seed = s;
             return true;
         }},
        {"--size", [&](const std::string& v) { return ParseSize(v, &o.width, &o.height); }},
        {"--platform",
         [&](const std::string& v) {
             o.platform = v;
             return v == "android" || v == "ios" || v == "desktop" || v == "editor";
         }},
        {"--script",
         [&](const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
        {"--screenshot",
         [&](const std::string& v) {
             ScreenshotRequest r = ParseScreenshot(v);
             if (r.file.empty())
                 return false;
             o.screenshots.push_back(r);
             return true;
         }},
        {"--log",
         [&](const std::string& v) {
             o.log = v;
             return !v.empty();
         }},
        {"--report",
         [&](const std::string& v) {
             o.report = v;
             return !v.empty();
         }},
        {"--track", [&](const std::string& v) {
             o.track.push_back(v);
             // '@' introduces a type name, so on its own it names nothing to track.
             return !v.empty() && v != "@";
         }}};

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only names with two dashes are split, and at the first '=': "--log=a=b" gives the value
        // "a=b". "--log=" yields a value that is present but empty, so the setter refuses it and
        // the next argument is not taken in its place.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--headless" || name == "--help" || name == "-h" || name == "--list-scenes") {
            // The conditional below picks the field itself, not a copy, and sets it; --help and -h
            // both end at the last choice.
            if (value)
                return fail("option " + name + " takes no value");
            (name == "--headless" ? o.headless : name == "--list-scenes" ? o.listScenes : o.help) = true;
            continue;
        }
        auto it = valued.find(name);
        if (it == valued.end()) {
            // The dash only decides the wording: a mistyped option reads differently from a stray
            // word.
            if (name.rfind("-", 0) == 0)
                return fail("unknown option " + name);
            return fail("unexpected argument " + name);
        }
        if (!value) {
            if (i + 1 >= args.size())
                return fail("option " + name + " needs a value");
            // The next argument is taken whatever it looks like, so "--seconds -1" reaches the
            // setter and is reported as a bad value. Moving i here keeps the loop from reading the
            // value as an option.
            value = args[++i];
        }
        if (!it->second(*value))
            return fail("bad value for " + name + ": '" + *value + "'");
    }
    return o;
}

// The defaults in this text (1024x768, 1/60, 10 s) are typed in by hand and have to follow the
// fields of AppOptions and App::kDefaultHeadlessSeconds when those change.
std::string AppOptions::HelpText() {
    return "Usage: busgame [options]\n"
           "Starts the game at the build's first scene in a window.\n"
           "\n"
           "Options:\n"
           "  --headless             no window; null render and audio, fixed frame time\n"
           "  --scene NAME           start at this scene instead of the build's first\n"
           "  --seconds S            stop after S simulated seconds (headless default: when the\n"
           "                         script ends, else after 10 s)\n"
           "  --dt D                 fixed frame time in seconds (headless default 1/60)\n"
           "  --seed N               seed of the engine's random source\n"
           "  --size WxH             screen size in pixels (default 1024x768)\n"
           "  --platform P           emulated platform: android, ios, desktop (default) or editor\n"
           "  --script FILE          replay the input script FILE\n"
           "  --screenshot FILE[@S]  write a PNG at S simulated seconds, or at the end; repeatable\n"
           "                         (headless runs render offscreen for it)\n"
           "  --log FILE             write every log line to FILE\n"
           "  --report FILE          write a JSON summary of the run to FILE at exit\n"
           "  --track NAME           report an object's pose (and a label's text): an object\n"
           "                         name, or @Type for the first object carrying that\n"
           "                         component; repeatable\n"
           "  --list-scenes          print the build's scenes, one name a line\n"
           "  --help                 show this text\n"
           "\n"
           "Input script, one command a line ('#' starts a comment; positions in screen pixels,\n"
           "origin bottom-left):\n"
           "  wait S | tap X Y | hold X Y S | drag X1 Y1 X2 Y2 S | key NAME | keydown NAME |\n"
           "  keyup NAME | tilt X Y Z | tapobj NAME | holdobj NAME S | dragobj NAME DX DY S |\n"
           "  waitlog TEXT S | waitobj NAME S | waitfile FILE S | screenshot FILE | quit\n"
           "\n"
           "  Object names with spaces go in double quotes: tapobj \"Red Box\". A screenshot is of the\n"
           "  frame before the next command acts; waitlog sees every line since the previous\n"
           "  waitlog matched (or since the start); waitobj waits until the object is on the screen;\n"
           "  waitfile until the file (relative to the working folder) exists.\n"
           "\n"
           "Exit codes: 0 normal end; 1 an exception escaped a callback or the window could not\n"
           "open; 2 bad options or script, or a log or report file that cannot be written; 3 a\n"
           "script step failed (a waitlog time-out, a missing object) or a screenshot or the\n"
           "report could not be written; 4 no display for a window run (use --headless).\n";
}

}  // namespace app
