/*
 * Reads an input script into a list of commands, or stops at the first bad line with an error that
 * gives its number and text. A table describes the shape of each command: whether a text comes
 * first, how many numbers follow and whether the last is a duration. Parse strips comments, finds
 * the row, takes the text by rules that differ for log texts, quoted names and file names, and
 * then checks the numbers in one common way. Nothing is carried out here.
 */
#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

// A timed row must count at least one number, because Parse takes the last one off as the
// duration. "drag 1 2 3 4 0.5" has a count of 5 and ends as four numbers and 0.5 seconds.
struct Syntax {
    const char* name;
    Kind kind;
    bool textFirst;  // a name/file/text argument before the numbers
    int numbers;     // numbers after the text (the last one is the duration when timed)
    bool timed;
};

// timed commands take their duration as the last number.
constexpr Syntax kSyntax[] = {
    {"wait", Kind::Wait, false, 1, true},
    {"tap", Kind::Tap, false, 2, false},
    {"hold", Kind::Hold, false, 3, true},
    {"drag", Kind::Drag, false, 5, true},
    {"key", Kind::Key, true, 0, false},
    {"keydown", Kind::KeyDown, true, 0, false},
    {"keyup", Kind::KeyUp, true, 0, false},
    {"tilt", Kind::Tilt, false, 3, false},
    {"tapobj", Kind::TapObj, true, 0, false},
    {"holdobj", Kind::HoldObj, true, 1, true},
    {"dragobj", Kind::DragObj, true, 3, true},
    {"waitlog", Kind::WaitLog, true, 1, true},
    {"waitobj", Kind::WaitObj, true, 1, true},
    {"waitfile", Kind::WaitFile, true, 1, true},
    {"screenshot", Kind::Screenshot, true, 0, false},
    {"quit", Kind::Quit, false, 0, false},
};

// The whole token must be a finite number: "-3" passes, "5px" and "nan" do not.
bool ParseNumber(const std::string& token, float* out) {
    float v = 0;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// The same blanks the token reader skips: a line of form feeds is empty, not a command.
constexpr const char* kBlanks = " \t\r\n\f\v";

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(kBlanks);
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

// Searches the table that Parse reads, so the name is the word used in scripts; a kind without a
// row gives "?".
const char* InputScript::Name(Kind kind) {
    for (const Syntax& s : kSyntax)
        if (s.kind == kind)
            return s.name;
    return "?";
}

std::optional<std::vector<ScriptCommand>> InputScript::Parse(
    std::string_view text, std::string* error, const std::function<bool(const std::string&)>& keyKnown) {
    std::vector<ScriptCommand> commands;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Without a further newline pos goes one past the size, which ends the loop. A text that
        // ends in a newline gets one more pass with an empty line, which is skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        auto fail = [&](const std::string& why) -> std::optional<std::vector<ScriptCommand>> {
            if (error)
                *error = "line " + std::to_string(lineNo) + ": " + why + ": '" + Trim(raw) + "'";
            return std::nullopt;
        };

        std::string line = Trim(raw);
        // A '#' starts a comment only at a token start, so that log texts and files may hold one.
        if (!line.empty() && line[0] == '#')
            continue;
        // Cuts at the first blank before a '#': "tap 10 20 # left" becomes "tap 10 20", while
        // "shot#1.png" stays whole.
        if (auto c = line.find(" #"); c != std::string::npos)
            line = Trim(line.substr(0, c));
        if (auto c = line.find("\t#"); c != std::string::npos)
            line = Trim(line.substr(0, c));
        if (line.empty())
            continue;

        std::vector<std::string> tokens = Tokens(line);
        if (tokens.empty())
            continue;
        const Syntax* syntax = nullptr;
        for (const Syntax& s : kSyntax)
            if (tokens[0] == s.name)
                syntax = &s;
        if (!syntax)
            return fail("unknown command '" + tokens[0] + "'");

        ScriptCommand cmd;
        cmd.kind = syntax->kind;
        cmd.line = lineNo;
        size_t numberStart = 1;
        if (syntax->textFirst) {
            if (syntax->kind == Kind::WaitLog) {
                // The text is everything between the command and the last token, quotes optional.
                if (tokens.size() < 3)
                    return fail("waitlog needs a text and a time");
                std::string rest = Trim(std::string_view(line).substr(tokens[0].size()));
                // The time ends the line, so rfind hits it and not an equal token before it:
                // "waitlog level 3 3" gives the text "level 3". Blanks inside the text are kept as
                // written.
                cmd.text = Trim(std::string_view(rest).substr(0, rest.rfind(tokens.back())));
                // Only one outer pair of quotes comes off, which lets a text begin or end with a
                // blank.
                if (cmd.text.size() >= 2 && cmd.text.front() == '"' && cmd.text.back() == '"')
                    cmd.text = cmd.text.substr(1, cmd.text.size() - 2);
                if (cmd.text.empty())
                    return fail("waitlog needs a text");
                numberStart = tokens.size() - 1;
            } else {
                if (tokens.size() < 2)
                    return fail(std::string(syntax->name) + " needs a name");
                cmd.text = tokens[1];
                numberStart = 2;
                const std::string rest = Trim(std::string_view(line).substr(tokens[0].size()));
                // rest cannot be empty here, since there are at least two tokens. A screenshot is
                // left out, so quotes stay part of its file name.
                if (rest.front() == '"' && syntax->kind != Kind::Screenshot) {
                    // A quoted name may hold spaces: "Red Box".
                    const size_t close = rest.find('"', 1);
                    if (close == std::string::npos)
                        return fail("unclosed quote");
                    cmd.text = rest.substr(1, close - 1);
                    if (cmd.text.empty())
                        return fail(std::string(syntax->name) + " needs a name");
                    // The blank split has torn the name apart, so the tokens are rebuilt with it
                    // as one. For holdobj "Red Box" 1.5 the list becomes holdobj, Red Box, 1.5,
                    // and the number is at index 2 again.
                    std::vector<std::string> after = Tokens(rest.substr(close + 1));
                    tokens.resize(1);
                    tokens.push_back(cmd.text);
                    tokens.insert(tokens.end(), after.begin(), after.end());
                }
                if (syntax->kind == Kind::Screenshot && tokens.size() > 2) {
                    // File names may hold spaces.
                    cmd.text = Trim(std::string_view(line).substr(tokens[0].size()));
                    // All tokens belong to the name now, so the check below counts the 0 numbers
                    // that the row asks for.
                    numberStart = tokens.size();
                }
            }
        }
        // numberStart is at most tokens.size() on each path above; a new path must keep that, or
        // the unsigned subtraction wraps.
        if (tokens.size() - numberStart != static_cast<size_t>(syntax->numbers))
            return fail(syntax->numbers == 0
                            ? std::string(syntax->name) + " takes no more arguments"
                            : std::string(syntax->name) + " takes " + std::to_string(syntax->numbers) +
                                  (syntax->numbers == 1 ? " number" : " numbers"));
        for (size_t i = numberStart; i < tokens.size(); ++i) {
            float v = 0;
            if (!ParseNumber(tokens[i], &v))
                return fail("bad number '" + tokens[i] + "'");
            cmd.numbers.push_back(v);
        }
        // "hold 100 200 1.5" keeps 100 and 200 in numbers and moves 1.5 to seconds. A time of 0 is
        // accepted.
        if (syntax->timed) {
            cmd.seconds = cmd.numbers.back();
            cmd.numbers.pop_back();
            if (cmd.seconds < 0)
                return fail("negative time");
        }
        bool isKey = cmd.kind == Kind::Key || cmd.kind == Kind::KeyDown || cmd.kind == Kind::KeyUp;
        // Key names are checked while parsing, so a mistyped one is found before any command is
        // returned. Without a keyKnown function every name passes.
        if (isKey && keyKnown && !keyKnown(cmd.text))
            return fail("unknown key '" + cmd.text + "'");
        if ((cmd.kind == Kind::TapObj || cmd.kind == Kind::HoldObj || cmd.kind == Kind::DragObj) &&
            cmd.text == "@")
            return fail("@ needs a type name");
        commands.push_back(std::move(cmd));
    }
    // A script that is empty or holds only comments gives an empty list, not an error.
    return commands;
}

}  // namespace app
