/*
 * Turns the command line into an Options value, or into one error text when an argument is bad.
 * ParseOptions walks the words once and hands taps, keys and numbers to small parsers that accept
 * a text only if they can read it to its end. Rules that involve several options, such as the mode
 * and its need for a frame count, are checked after the walk, so the order of arguments does not
 * matter for them.
 */
#include "Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace desktop {
namespace {

using engine::frontend::Key;

// The character goes through unsigned char because std::tolower is undefined for negative values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The whole text must be the number: "12" passes, while "12x", "+12" and an empty text fail. The
// target may already hold 12 when "12x" is refused, so callers must give up on false.
template <class T> bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && at == end;
}

// std::stof throws when there is no number or it is out of range; both become false here.
// Comparing the used length refuses trailing text such as "3px".
bool ParseFloat(const std::string& text, float& value) {
    try {
        std::size_t used = 0;
        value = std::stof(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// "X,Y@FRAME"
std::optional<ScriptedTap> ParseTap(const std::string& text) {
    const std::size_t comma = text.find(',');
    const std::size_t at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma) {
        return std::nullopt;
    }
    ScriptedTap tap;
    // For "270,480@12" the comma is at 3 and the @ at 7, so x is "270", y is the 3 characters from
    // 4, "480", and the frame is "12".
    if (!ParseFloat(text.substr(0, comma), tap.x) ||
        !ParseFloat(text.substr(comma + 1, at - comma - 1), tap.y) ||
        !ParseNumber(text.substr(at + 1), tap.frame) || tap.frame < 0) {
        return std::nullopt;
    }
    return tap;
}

// Expects a lower-case name, which ParseKeyName provides.
std::optional<Key> KeyOf(const std::string& name) {
    static const std::pair<const char*, Key> kKeys[] = {
        {"left", Key::Left}, {"right", Key::Right}, {"a", Key::A},          {"d", Key::D},
        {"down", Key::Down}, {"s", Key::S},         {"escape", Key::Escape}};
    for (const auto& [text, key] : kKeys) {
        if (name == text) {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace

// Splits at each plus sign: "Shift+Right" sets the shift flag and adds Right. One unknown part
// refuses the whole name, and so does shift without a key. The frame stays 0 for the caller to
// fill in.
std::optional<ScriptedKey> ParseKeyName(const std::string& name) {
    ScriptedKey scripted;
    std::stringstream parts(Lower(name));
    std::string part;
    while (std::getline(parts, part, '+')) {
        if (part == "shift") {
            scripted.shift = true;
        } else if (const std::optional<Key> key = KeyOf(part)) {
            scripted.keys.push_back(*key);
        } else {
            return std::nullopt;
        }
    }
    if (scripted.keys.empty()) {
        return std::nullopt;
    }
    return scripted;
}

std::string UsageText() {
    return std::string(
               "usage: blockclimb [options]\n"
               "  --headless --frames N        run N frames without a window\n"
               "  --screenshot FILE.png --frames N\n"
               "                               render offscreen and write a PNG after N frames\n"
               "  --size WxH                   window size in pixels (default 540x960)\n"
               "  --tap X,Y@FRAME              click at window pixels X,Y at that frame (repeatable)\n"
               "  --key NAME@FRAME             press a key of the key map at that frame (repeatable),\n"
               "                               e.g. Left, D, Shift+Right, Left+Right, Down, Escape\n"
               "  --data-dir DIR               where the store and logs live\n"
               "  --seed S                     seed the world and the cosmetic random source\n"
               "  --accept-agreement           start as if the agreements were accepted\n"
               "  --scene NAME                 load that scene once the start-up managers exist\n"
               "  --help                       this text\n"
               "keys:\n") +
           std::string(engine::frontend::InputMapper::KeyMapText());
}

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    bool headless = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // Steps onto the value, and the loop's own increment then passes it. Each branch may call
        // this just once, and only after the hasValue check has shown that a next word exists.
        const auto value = [&]() -> const std::string& { return arguments[++i]; };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--accept-agreement") {
            options.acceptAgreement = true;
        } else if (!hasValue) {
            error = "unknown argument or missing value: " + arg;
            return std::nullopt;
        } else if (arg == "--frames") {
            // Negative counts are refused because -1 stands for "not given" in Options.
            if (!ParseNumber(value(), options.frames) || options.frames < 0) {
                error = "--frames takes a count of 0 or more";
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--size") {
            const std::string& size = value();
            // Searching a lower-case copy lets "540X960" work too. The copy has the same length,
            // so index 3 also splits the original into "540" and "960".
            const std::size_t x = Lower(size).find('x');
            if (x == std::string::npos || !ParseNumber(size.substr(0, x), options.width) ||
                !ParseNumber(size.substr(x + 1), options.height) || options.width < 1 || options.height < 1 ||
                options.width > 8192 || options.height > 8192) {
                error = "--size takes WxH, each from 1 to 8192";
                return std::nullopt;
            }
        } else if (arg == "--tap") {
            const std::optional<ScriptedTap> tap = ParseTap(value());
            if (!tap) {
                error = "--tap takes X,Y@FRAME";
                return std::nullopt;
            }
            options.taps.push_back(*tap);
        } else if (arg == "--key") {
            const std::string& text = value();
            const std::size_t at = text.rfind('@');
            std::optional<ScriptedKey> key =
                at != std::string::npos ? ParseKeyName(text.substr(0, at)) : std::nullopt;
            // With no @ the key is empty and the test stops there, before the position is used.
            if (!key || !ParseNumber(text.substr(at + 1), key->frame) || key->frame < 0) {
                error = "--key takes NAME@FRAME with a key of the key map";
                return std::nullopt;
            }
            options.keys.push_back(*key);
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--seed") {
            std::uint32_t seed = 0;
            // The world seed is a positive 31-bit number; 0 would mean "draw one".
            if (!ParseNumber(value(), seed) || seed < 1 || seed > 2147483647u) {
                error = "--seed takes a number from 1 to 2147483647";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--scene") {
            options.scene = value();
        } else {
            error = "unknown argument: " + arg;
            return std::nullopt;
        }
    }
    // Help skips the checks below, so it works with an otherwise incomplete command line; an
    // argument refused during the walk has already returned an error.
    if (options.help) {
        return options;
    }
    if (headless && !options.screenshot.empty()) {
        error = "--headless and --screenshot do not go together";
        return std::nullopt;
    }
    if (headless || !options.screenshot.empty()) {
        options.mode = headless ? Mode::Headless : Mode::Screenshot;
        // Still negative means --frames was never given. Zero is allowed, and window mode keeps -1
        // to run until the game quits.
        if (options.frames < 0) {
            error = "--headless and --screenshot need --frames N";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace desktop
