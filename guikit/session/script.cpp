#include "guikit/session/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>

#include "guikit/machine/cp437.h"
#include "guikit/machine/keys.h"

namespace guikit::platform {

namespace {

// Blanks separate words; scripts are read a character at a time, as the
// lines are short and a long replay has many of them.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
  std::size_t at = 0;
  while (at < s.size() && IsBlank(s[at]))
    ++at;
  return s.substr(at);
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  std::size_t end = s.size();
  while (end > 0 && IsBlank(s[end - 1]))
    --end;
  return s.substr(0, end);
}

std::size_t WordEnd(std::string_view s) {
  std::size_t end = 0;
  while (end < s.size() && !IsBlank(s[end]))
    ++end;
  return end;
}

// The words of a line's arguments: the first few of them, and how many
// there are (no action takes more than three).
class Words {
 public:
  explicit Words(std::string_view s) {
    for (s = TrimLeft(s); !s.empty(); s = TrimLeft(s)) {
      const std::size_t end = WordEnd(s);
      if (count_ < kKept) words_[count_] = s.substr(0, end);
      ++count_;
      s.remove_prefix(end);
    }
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t i) const { return words_[i]; }

 private:
  static constexpr std::size_t kKept = 4;
  std::array<std::string_view, kKept> words_{};
  std::size_t count_ = 0;
};

std::optional<MouseButton> ButtonByName(std::string_view name) {
  if (name == "left") return MouseButton::kLeft;
  if (name == "right") return MouseButton::kRight;
  if (name == "middle") return MouseButton::kMiddle;
  return std::nullopt;
}

// A word between double quotes, for messages.
std::string Quoted(std::string_view word) {
  std::string quoted(1, '"');
  quoted.append(ShownText(word));
  quoted += '"';
  return quoted;
}

struct ModifierPrefix {
  std::string_view prefix;
  Modifier modifier;
};

constexpr std::array<ModifierPrefix, 3> kModifierPrefixes = {{
    {"Shift-", Modifier::kShift},
    {"Ctrl-", Modifier::kCtrl},
    {"Alt-", Modifier::kAlt},
}};

// Builds the actions of one line, or says what is wrong with it.
class LineParser {
 public:
  LineParser(int line, Script& script) : line_(line), script_(script) {}

  // Empty when the line is good; otherwise what is wrong with it.
  std::string Parse(std::string_view text, std::uint64_t& pending_wait,
                    std::optional<std::string>& pending_clipboard);

 private:
  ScriptAction& Add(ScriptAction::Kind kind) {
    ScriptAction& action = script_.actions.emplace_back();
    action.kind = kind;
    action.line = line_;
    return action;
  }
  void AddKey(Keystroke key) { Add(ScriptAction::Kind::kKey).key = key; }

  std::string ParseButton(ScriptAction::Kind kind, const Words& args);
  std::string ParseMove(const Words& args);
  std::string ParseClick(const Words& args);
  std::string ParseKey(const Words& args);
  std::string ParseType(std::string_view text);
  std::string ParseClipboard(std::string_view text, std::optional<std::string>& pending);

  int line_;
  Script& script_;
};

std::string LineParser::Parse(std::string_view text, std::uint64_t& pending_wait,
                              std::optional<std::string>& pending_clipboard) {
  text = TrimLeft(text);
  const std::size_t end = WordEnd(text);
  const std::string_view verb = text.substr(0, end);
  // Only type, clipboard and shot read the rest of the line as it is; the others take words.
  const std::string_view rest = end < text.size() ? text.substr(end + 1) : std::string_view{};
  const Words args(rest);

  if (verb == "move") return ParseMove(args);
  if (verb == "press") return ParseButton(ScriptAction::Kind::kPress, args);
  if (verb == "release") return ParseButton(ScriptAction::Kind::kRelease, args);
  if (verb == "click") return ParseClick(args);
  if (verb == "key") return ParseKey(args);
  if (verb == "type") return ParseType(rest);
  if (verb == "clipboard") return ParseClipboard(rest, pending_clipboard);
  if (verb == "char" || verb == "scan") {
    const bool is_char = verb == "char";
    const auto n = args.size() == 1 ? ParseDecimal(args[0], is_char ? 1 : 0, 255) : std::nullopt;
    if (!n) {
      return is_char ? "expected \"char N\" with N a character code from 1 to 255"
                     : "expected \"scan N\" with N a scan code from 0 to 255";
    }
    const auto code = static_cast<std::uint8_t>(*n);
    AddKey(is_char ? Keystroke{code, 0} : Keystroke{0, code});
    return {};
  }
  if (verb == "wheel") {
    // A notch count, towards the user (down the page) or with a minus sign
    // away from the user.
    const bool away = args.size() == 1 && !args[0].empty() && args[0][0] == '-';
    const auto n = args.size() == 1 ? ParseDecimal(args[0].substr(away ? 1 : 0), 1, kMaxNotches)
                                    : std::nullopt;
    if (!n) {
      return "expected \"wheel N\" with N the notches the wheel turns, from 1 to " +
             std::to_string(kMaxNotches) + " towards the user or -1 to -" +
             std::to_string(kMaxNotches) + " away";
    }
    Add(ScriptAction::Kind::kWheel).notches = away ? -static_cast<int>(*n) : static_cast<int>(*n);
    return {};
  }
  if (verb == "wait") {
    const auto ms = args.size() == 1 ? ParseDecimal(args[0], 0, kMaxTotalWaitMs) : std::nullopt;
    if (!ms) return "expected \"wait MS\" with MS a whole number of milliseconds";
    if (*ms > kMaxTotalWaitMs - pending_wait) {
      return "the waits before the next action add up to too long a time";
    }
    pending_wait += *ms;
    return {};
  }
  if (verb == "shot") {
    const std::string_view file = Trim(rest);
    if (file.empty()) return "expected \"shot FILE\" with the file to write the screen to";
    // Scripts are UTF-8 text, and so are the names they give.
    if (!DecodeUtf8(file)) return "the file name of the shot is not valid UTF-8";
    Add(ScriptAction::Kind::kShot).texts = static_cast<std::uint32_t>(script_.texts.size());
    script_.texts.push_back({std::string(file), std::nullopt});
    return {};
  }
  return "unknown action " + Quoted(verb) +
         "; expected move, press, release, click, key, char, scan, type, wheel, clipboard, wait or "
         "shot";
}

std::string LineParser::ParseMove(const Words& args) {
  constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  const auto x = args.size() == 2 ? ParseDecimal(args[0], 0, kMax) : std::nullopt;
  const auto y = args.size() == 2 ? ParseDecimal(args[1], 0, kMax) : std::nullopt;
  if (!x || !y) return "expected \"move X Y\" with X and Y whole numbers of pixels";
  ScriptAction& move = Add(ScriptAction::Kind::kMove);
  move.x = static_cast<int>(*x);
  move.y = static_cast<int>(*y);
  return {};
}

std::string LineParser::ParseButton(ScriptAction::Kind kind, const Words& args) {
  std::optional<MouseButton> button;
  if (args.empty()) {
    button = MouseButton::kLeft;
  } else if (args.size() == 1) {
    button = ButtonByName(args[0]);
  }
  if (!button) {
    return std::string("expected \"") + (kind == ScriptAction::Kind::kPress ? "press" : "release") +
           "\" alone or followed by left, right or middle";
  }
  Add(kind).button = *button;
  return {};
}

std::string LineParser::ParseClick(const Words& args) {
  constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
  const bool count_ok = args.size() == 2 || args.size() == 3;
  const auto x = count_ok ? ParseDecimal(args[0], 0, kMax) : std::nullopt;
  const auto y = count_ok ? ParseDecimal(args[1], 0, kMax) : std::nullopt;
  const auto button = args.size() == 3 ? ButtonByName(args[2]) : std::optional(MouseButton::kLeft);
  if (!x || !y || !button) {
    return "expected \"click X Y\" with X and Y whole numbers of pixels, optionally followed by "
           "left, right or middle";
  }
  ScriptAction& move = Add(ScriptAction::Kind::kMove);
  move.x = static_cast<int>(*x);
  move.y = static_cast<int>(*y);
  Add(ScriptAction::Kind::kPress).button = *button;
  Add(ScriptAction::Kind::kRelease).button = *button;
  return {};
}

std::string LineParser::ParseKey(const Words& args) {
  if (args.size() != 1) {
    return "expected \"key NAME\" with NAME one character or a key name such as Enter, "
           "optionally after Shift-, Ctrl- or Alt-";
  }
  std::string_view name = args[0];
  Modifier modifier = Modifier::kNone;
  // A prefix needs something after it: "key -" is the minus key, "key Alt--" is Alt with minus.
  for (const ModifierPrefix& p : kModifierPrefixes) {
    if (name.size() > p.prefix.size() && name.substr(0, p.prefix.size()) == p.prefix) {
      modifier = p.modifier;
      name.remove_prefix(p.prefix.size());
      break;
    }
  }
  std::optional<Keystroke> key;
  if (const auto named = KeyByName(name)) {
    key = KeystrokeFor(*named, modifier);
  } else if (const auto decoded = DecodeUtf8(name); decoded && decoded->size() == 1) {
    const auto code = UnicodeToCp437((*decoded)[0]);
    if (!code) return Quoted(name) + " is not in code page 437";
    key = KeystrokeForChar(*code, modifier);
  } else {
    return "unknown key " + Quoted(args[0]) +
           "; expected one character or a key name such as Enter, Esc, Tab, Up or F1, "
           "optionally after Shift-, Ctrl- or Alt-";
  }
  if (!key) return Quoted(args[0]) + " gives no keystroke";
  AddKey(*key);
  return {};
}

std::string LineParser::ParseType(std::string_view text) {
  if (text.empty()) return "expected \"type TEXT\" with the text to type";
  const auto decoded = DecodeUtf8(text);
  if (!decoded) return "the text to type is not valid UTF-8";
  for (std::size_t i = 0; i < decoded->size(); ++i) {
    const auto code = UnicodeToCp437((*decoded)[i]);
    const auto key = code ? KeystrokeForChar(*code, Modifier::kNone) : std::nullopt;
    if (!key) {
      return "character " + std::to_string(i + 1) + " of the text to type is not in code page 437";
    }
    AddKey(*key);
  }
  return {};
}

// The text as it is, to the end of the line; nothing empties the clipboard.
// It goes with the next action, like a wait.
std::string LineParser::ParseClipboard(std::string_view text, std::optional<std::string>& pending) {
  const auto decoded = DecodeUtf8(text);
  if (!decoded) return "the text for the clipboard is not valid UTF-8";
  std::string cp437;
  cp437.reserve(decoded->size());
  for (std::size_t i = 0; i < decoded->size(); ++i) {
    const char32_t c = (*decoded)[i];
    const auto code = c < 0x20 || c == 0x7F ? std::nullopt : UnicodeToCp437(c);
    if (!code) {
      return "character " + std::to_string(i + 1) +
             " of the text for the clipboard is not in code page 437";
    }
    cp437.push_back(static_cast<char>(*code));
  }
  pending = std::move(cp437);
  return {};
}

}  // namespace

std::optional<std::uint64_t> ParseDecimal(std::string_view text, std::uint64_t min,
                                          std::uint64_t max) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > max) return std::nullopt;
  }
  if (value < min) return std::nullopt;
  return value;
}

std::string ShownText(std::string_view text, std::size_t limit) {
  std::string shown;
  std::size_t characters = 0;
  auto escape = [&](unsigned char byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 15];
  };
  for (std::size_t i = 0; i < text.size(); ++characters) {
    if (characters == limit) {
      shown += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        escape(byte);
      } else {
        if (byte == '\\') shown += '\\';
        shown += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    // A whole UTF-8 character that is not a control character passes as it
    // is; anything else is shown byte by byte.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    const auto decoded =
        i + length <= text.size() ? DecodeUtf8(text.substr(i, length)) : std::nullopt;
    if (decoded && decoded->size() == 1 && (*decoded)[0] >= 0xA0) {
      shown.append(text.substr(i, length));
      i += length;
    } else {
      escape(byte);
      ++i;
    }
  }
  return shown;
}

namespace {

// The next line of text, taken off it. Lines end with a line feed, a
// carriage return, or both.
std::string_view TakeLine(std::string_view& text) {
  std::size_t end = 0;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r')
    ++end;
  const std::string_view line = text.substr(0, end);
  if (end < text.size() && text[end] == '\r') ++end;
  if (end < text.size() && text[end] == '\n') ++end;
  text.remove_prefix(end);
  return line;
}

// How many actions a good script's lines give, counted from their verbs
// alone, so that the list of actions is taken once and no larger than it
// must be.
std::size_t ActionsIn(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    const std::string_view line = TrimLeft(TakeLine(text));
    const std::size_t verb_end = WordEnd(line);
    const std::string_view verb = line.substr(0, verb_end);
    if (verb == "type") {
      // A character a byte that does not continue one.
      for (char c : line.substr(std::min(verb_end + 1, line.size())))
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    } else if (verb == "click") {
      count += 3;
    } else if (verb == "move" || verb == "press" || verb == "release" || verb == "key" ||
               verb == "char" || verb == "scan" || verb == "shot" || verb == "wheel") {
      count += 1;
    }
  }
  return count;
}

// The line of the first press whose button (or a button pressed after it
// while it is down) stays held longer than kMaxHeldMs on the replay's
// schedule: each next action the spacing and its waits later, and once the
// script has run out, the while the program is given to end.
std::optional<int> HeldTooLong(const Script& script) {
  const std::vector<ScriptAction>& actions = script.actions;
  unsigned held = 0;
  int pressed_at = 0;
  std::uint64_t since = 0;
  // Adds a span to the time held; true when it goes past the bound.
  auto past_bound = [&since](std::uint64_t spacing, std::uint64_t wait) {
    since += spacing;
    if (wait > kMaxHeldMs || since + wait > kMaxHeldMs) return true;
    since += wait;
    return false;
  };
  for (const ScriptAction& action : actions) {
    if (held != 0 && past_bound(kActionSpacingMs, action.wait_ms)) return pressed_at;
    const auto bit = static_cast<unsigned>(action.button);
    if (action.kind == ScriptAction::Kind::kPress) {
      if (held == 0) pressed_at = action.line, since = 0;
      held |= bit;
    } else if (action.kind == ScriptAction::Kind::kRelease) {
      held &= ~bit;
    }
  }
  if (held != 0 && past_bound(kAfterScriptMs, script.trailing_wait_ms)) return pressed_at;
  return std::nullopt;
}

}  // namespace

std::optional<Script> ParseScript(std::string_view text, std::string& error) {
  Script script;
  std::uint64_t pending_wait = 0;
  std::optional<std::string> pending_clipboard;
  int clipboard_line = 0;
  int line_number = 0;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(3);
  script.actions.reserve(ActionsIn(text));
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    ++line_number;
    const std::string_view content = TrimLeft(line);
    if (content.empty() || content.front() == '#') continue;

    const std::size_t first_new = script.actions.size();
    const std::string wrong =
        LineParser(line_number, script).Parse(line, pending_wait, pending_clipboard);
    if (!wrong.empty()) {
      error = "line " + std::to_string(line_number) + ": " + wrong;
      return std::nullopt;
    }
    if (script.actions.size() > first_new) {
      ScriptAction& first = script.actions[first_new];
      first.wait_ms = pending_wait;
      if (pending_clipboard) {
        if (first.texts == ScriptAction::kNoTexts) {
          first.texts = static_cast<std::uint32_t>(script.texts.size());
          script.texts.emplace_back();
        }
        script.texts[first.texts].clipboard = std::move(pending_clipboard);
      }
      pending_wait = 0;
      pending_clipboard.reset();
    } else if (content.substr(0, WordEnd(content)) == "clipboard") {
      clipboard_line = line_number;
    }
  }
  if (pending_clipboard) {
    error = "line " + std::to_string(clipboard_line) +
            ": the clipboard line has no action after it to come with";
    return std::nullopt;
  }
  script.trailing_wait_ms = pending_wait;
  if (const auto line = HeldTooLong(script)) {
    error = "line " + std::to_string(*line) +
            ": the mouse button pressed here stays held for longer than " +
            std::to_string(kMaxHeldMs) +
            " ms; a replay steps through every millisecond of a held button, so release it "
            "sooner";
    return std::nullopt;
  }
  return script;
}

std::optional<std::string> ReadScriptFile(const std::string& path, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    why = "it is not a regular file";
  } else if (info.st_size > static_cast<off_t>(kMaxScriptBytes)) {
    why = "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
  } else {
    // The size a file claims is not trusted (some grow, some claim nothing),
    // only taken as a hint: the text is read straight into a string with
    // room for it and one byte more, and grows when that fills up.
    const auto claimed = static_cast<std::size_t>(info.st_size);
    text.resize(claimed + 1);
    std::size_t size = 0;
    for (;;) {
      if (size == text.size()) text.resize(std::min(2 * size + 4096, kMaxScriptBytes + 1));
      const ssize_t got = read(fd, text.data() + size, text.size() - size);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        why = std::strerror(errno);
        break;
      }
      if (got == 0) break;
      size += static_cast<std::size_t>(got);
      if (size > kMaxScriptBytes) {
        why = "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        break;
      }
      // A file that holds what it claims and no byte more has ended.
      if (size == claimed && size < text.size()) break;
    }
    text.resize(size);
  }
  close(fd);
  if (!why.empty()) return std::nullopt;
  return text;
}

}  // namespace guikit::platform
