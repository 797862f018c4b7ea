#include "guikit/session/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>

#include "guikit/machine/cp437.h"
#include "guikit/machine/cp437_table.h"
#include "guikit/machine/keys.h"

namespace guikit::platform {

namespace {

// Blanks separate words.
bool IsBlank(char c) {
  // Most characters are past the space, and a single compare tells them.
  return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t');
}

bool IsLineEnd(char c) {
  return c == '\n' || c == '\r';
}

constexpr std::uint64_t kEachByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The first byte from at on for which kIs holds, or end when there is none.
// Every such byte is below kBelow: while eight bytes are left, they take one
// test for a byte below it, and only a byte found is told apart; then the
// rest are tested one at a time. Lines and words are found with it.
template <std::uint8_t kBelow, bool (*kIs)(char)>
const char* FindFirst(const char* at, const char* const end) {
  static_assert(kBelow <= 0x80, "the test below reads each byte's high bit");
  if constexpr (std::endian::native == std::endian::little) {
    while (end - at >= 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, at, sizeof bytes);
      // The high bit of each byte below kBelow, exact up to the first of them
      // (above it a borrow may mark others), which is all that is read.
      const std::uint64_t below = (bytes - kBelow * kEachByte) & ~bytes & kHighBits;
      if (below == 0) {
        at += 8;
        continue;
      }
      at += std::countr_zero(below) / 8;
      if (kIs(*at)) return at;
      ++at;
    }
  }
  while (at != end && !kIs(*at))
    ++at;
  return at;
}

const char* FindBlank(const char* at, const char* const end) {
  return FindFirst<' ' + 1, IsBlank>(at, end);
}

// A line ends at a line feed or a carriage return; a tab or another control
// character within it is passed by.
const char* FindLineEnd(const char* at, const char* const end) {
  return FindFirst<'\r' + 1, IsLineEnd>(at, end);
}

std::string_view TrimLeft(std::string_view s) {
  const char* at = s.data();
  const char* const end = at + s.size();
  while (at != end && IsBlank(*at))
    ++at;
  return {at, static_cast<std::size_t>(end - at)};
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  std::size_t end = s.size();
  while (end > 0 && IsBlank(s[end - 1]))
    --end;
  return s.substr(0, end);
}

std::size_t WordEnd(std::string_view s) {
  return static_cast<std::size_t>(FindBlank(s.data(), s.data() + s.size()) - s.data());
}

// The words of a line's arguments: the first few of them, and how many
// there are (no action takes more than three).
class Words {
 public:
  explicit Words(std::string_view s) {
    const char* at = s.data();
    const char* const end = at + s.size();
    for (;;) {
      while (at != end && IsBlank(*at))
        ++at;
      if (at == end) break;
      const char* const first = at;
      at = FindBlank(at, end);
      if (count_ < kKept) words_[count_] = {first, static_cast<std::size_t>(at - first)};
      ++count_;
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

// The one word of a line's arguments, for the actions that take one;
// nullopt when there is none or there are more.
std::optional<std::string_view> OnlyWord(std::string_view s) {
  s = TrimLeft(s);
  const std::size_t end = WordEnd(s);
  if (end == 0 || !TrimLeft(s.substr(end)).empty()) return std::nullopt;
  return s.substr(0, end);
}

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

// The actions a line may name, by its first word.
enum class Verb : std::uint8_t {
  kMove,
  kPress,
  kRelease,
  kClick,
  kKey,
  kChar,
  kScan,
  kType,
  kWheel,
  kClipboard,
  kWait,
  kShot,
  kUnknown,
};

// The names of the verbs, by Verb.
constexpr std::array<std::string_view, 12> kVerbNames = {
    "move", "press", "release", "click",     "key",  "char",
    "scan", "type",  "wheel",   "clipboard", "wait", "shot",
};
static_assert(kVerbNames.size() == static_cast<std::size_t>(Verb::kUnknown));

// Whether a line's first word is the verb's name; with the name known here,
// the compare is a few byte tests rather than a call, and the word needs no
// search for its end.
template <Verb kVerb>
bool FirstWordIs(std::string_view line) {
  constexpr std::string_view kName = kVerbNames[static_cast<std::size_t>(kVerb)];
  if (line.size() < kName.size()) return false;
  for (std::size_t i = 0; i < kName.size(); ++i) {
    if (line[i] != kName[i]) return false;
  }
  return line.size() == kName.size() || IsBlank(line[kName.size()]);
}

// The verb of a line and where its word ends.
struct VerbWord {
  Verb verb;
  std::size_t end;
};

// The verb a line (from its first word on) names: the first letter leaves
// one to three candidates, which are compared whole. Both the count of a
// script's actions and the parse of its lines read verbs through it.
inline Verb VerbNamed(std::string_view line) {
  if (line.empty()) return Verb::kUnknown;
  switch (line[0]) {
    case 'm':
      if (FirstWordIs<Verb::kMove>(line)) return Verb::kMove;
      break;
    case 'p':
      if (FirstWordIs<Verb::kPress>(line)) return Verb::kPress;
      break;
    case 'r':
      if (FirstWordIs<Verb::kRelease>(line)) return Verb::kRelease;
      break;
    case 'c':
      if (FirstWordIs<Verb::kClick>(line)) return Verb::kClick;
      if (FirstWordIs<Verb::kChar>(line)) return Verb::kChar;
      if (FirstWordIs<Verb::kClipboard>(line)) return Verb::kClipboard;
      break;
    case 'k':
      if (FirstWordIs<Verb::kKey>(line)) return Verb::kKey;
      break;
    case 's':
      if (FirstWordIs<Verb::kScan>(line)) return Verb::kScan;
      if (FirstWordIs<Verb::kShot>(line)) return Verb::kShot;
      break;
    case 't':
      if (FirstWordIs<Verb::kType>(line)) return Verb::kType;
      break;
    case 'w':
      if (FirstWordIs<Verb::kWheel>(line)) return Verb::kWheel;
      if (FirstWordIs<Verb::kWait>(line)) return Verb::kWait;
      break;
    default:
      break;
  }
  return Verb::kUnknown;
}

VerbWord VerbOf(std::string_view line) {
  const Verb verb = VerbNamed(line);
  return {verb, verb == Verb::kUnknown ? WordEnd(line)
                                       : kVerbNames[static_cast<std::size_t>(verb)].size()};
}

// The modifier when a name goes on after the prefix, which is then taken
// off it; the prefix's length is known here, so the compare is a few loads.
template <std::size_t N>
Modifier TakePrefix(std::string_view& name, const char (&prefix)[N], Modifier modifier) {
  constexpr std::size_t kLength = N - 1;
  if (name.size() <= kLength || std::memcmp(name.data(), prefix, kLength) != 0) {
    return Modifier::kNone;
  }
  name.remove_prefix(kLength);
  return modifier;
}

// The modifier a key's name starts with ("Shift-", "Ctrl-" or "Alt-"), taken
// off the name. A prefix needs something after it: "key -" is the minus key,
// "key Alt--" is Alt with minus. Only a name of more than four characters
// whose first letter starts a prefix is compared.
Modifier TakeModifier(std::string_view& name) {
  if (name.size() <= 4) return Modifier::kNone;
  switch (name[0]) {
    case 'S':
      return TakePrefix(name, "Shift-", Modifier::kShift);
    case 'C':
      return TakePrefix(name, "Ctrl-", Modifier::kCtrl);
    case 'A':
      return TakePrefix(name, "Alt-", Modifier::kAlt);
    default:
      return Modifier::kNone;
  }
}

// Builds the actions of one line, or says what is wrong with it.
class LineParser {
 public:
  LineParser(int line, Script& script) : line_(line), script_(script) {}

  // Empty when the line is good; otherwise what is wrong with it. The text
  // is the line from its first word on.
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
  std::string ParseKey(std::optional<std::string_view> word);
  std::string ParseType(std::string_view text);
  std::string ParseClipboard(std::string_view text, std::optional<std::string>& pending);

  int line_;
  Script& script_;
};

std::string LineParser::Parse(std::string_view text, std::uint64_t& pending_wait,
                              std::optional<std::string>& pending_clipboard) {
  const auto [verb_named, end] = VerbOf(text);
  const std::string_view verb = text.substr(0, end);
  // Only type, clipboard and shot read the rest of the line as it is; the others take words.
  const std::string_view rest = end < text.size() ? text.substr(end + 1) : std::string_view{};

  switch (verb_named) {
    case Verb::kMove:
      return ParseMove(Words(rest));
    case Verb::kPress:
      return ParseButton(ScriptAction::Kind::kPress, Words(rest));
    case Verb::kRelease:
      return ParseButton(ScriptAction::Kind::kRelease, Words(rest));
    case Verb::kClick:
      return ParseClick(Words(rest));
    case Verb::kKey:
      return ParseKey(OnlyWord(rest));
    case Verb::kType:
      return ParseType(rest);
    case Verb::kClipboard:
      return ParseClipboard(rest, pending_clipboard);
    case Verb::kChar:
    case Verb::kScan: {
      const bool is_char = verb_named == Verb::kChar;
      const auto word = OnlyWord(rest);
      const auto n = word ? ParseDecimal(*word, is_char ? 1 : 0, 255) : std::nullopt;
      if (!n) {
        return is_char ? "expected \"char N\" with N a character code from 1 to 255"
                       : "expected \"scan N\" with N a scan code from 0 to 255";
      }
      const auto code = static_cast<std::uint8_t>(*n);
      AddKey(is_char ? Keystroke{code, 0} : Keystroke{0, code});
      return {};
    }
    case Verb::kWheel: {
      // A notch count, towards the user (down the page) or with a minus sign
      // away from the user.
      const auto word = OnlyWord(rest);
      const bool away = word && word->front() == '-';
      const auto n = word ? ParseDecimal(word->substr(away ? 1 : 0), 1, kMaxNotches) : std::nullopt;
      if (!n) {
        return "expected \"wheel N\" with N the notches the wheel turns, from 1 to " +
               std::to_string(kMaxNotches) + " towards the user or -1 to -" +
               std::to_string(kMaxNotches) + " away";
      }
      Add(ScriptAction::Kind::kWheel).notches = away ? -static_cast<int>(*n) : static_cast<int>(*n);
      return {};
    }
    case Verb::kWait: {
      const auto word = OnlyWord(rest);
      const auto ms = word ? ParseDecimal(*word, 0, kMaxTotalWaitMs) : std::nullopt;
      if (!ms) return "expected \"wait MS\" with MS a whole number of milliseconds";
      if (*ms > kMaxTotalWaitMs - pending_wait) {
        return "the waits before the next action add up to too long a time";
      }
      pending_wait += *ms;
      return {};
    }
    case Verb::kShot: {
      const std::string_view file = Trim(rest);
      if (file.empty()) return "expected \"shot FILE\" with the file to write the screen to";
      // Scripts are UTF-8 text, and so are the names they give.
      if (!DecodeUtf8(file)) return "the file name of the shot is not valid UTF-8";
      Add(ScriptAction::Kind::kShot).texts = static_cast<std::uint32_t>(script_.texts.size());
      script_.texts.push_back({std::string(file), std::nullopt});
      return {};
    }
    case Verb::kUnknown:
      break;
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

std::string LineParser::ParseKey(std::optional<std::string_view> word) {
  if (!word) {
    return "expected \"key NAME\" with NAME one character or a key name such as Enter, "
           "optionally after Shift-, Ctrl- or Alt-";
  }
  std::string_view name = *word;
  const Modifier modifier = TakeModifier(name);
  std::optional<Keystroke> key;
  if (const auto named = KeyByName(name)) {
    key = KeystrokeFor(*named, modifier);
  } else if (
      // One character: one valid UTF-8 sequence that is the whole name.
      const cp437::Decoded single = name.empty() ? cp437::Decoded{} : cp437::DecodeAt(name, 0);
      single.length != 0 && single.length == name.size()) {
    const auto code = UnicodeToCp437(single.c);
    if (!code) return Quoted(name) + " is not in code page 437";
    key = KeystrokeForChar(*code, modifier);
  } else {
    return "unknown key " + Quoted(*word) +
           "; expected one character or a key name such as Enter, Esc, Tab, Up or F1, "
           "optionally after Shift-, Ctrl- or Alt-";
  }
  if (!key) return Quoted(*word) + " gives no keystroke";
  AddKey(*key);
  return {};
}

std::string LineParser::ParseType(std::string_view text) {
  if (text.empty()) return "expected \"type TEXT\" with the text to type";
  // One walk through the text, decoding in place: a character that gives no
  // keystroke is only reported once the rest is known to be UTF-8, as a text
  // that is not UTF-8 is reported as such first.
  std::size_t characters = 0;
  std::size_t first_missing = 0;  // 1-based; 0 while every character gives a key
  for (std::size_t at = 0; at < text.size(); ++characters) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::optional<std::uint8_t> code;
    if (byte < 0x80) {
      // ASCII is its own code (NUL, code 0, is none).
      if (byte != 0) code = byte;
      ++at;
    } else {
      const cp437::Decoded d = cp437::DecodeAt(text, at);
      if (d.length == 0) return "the text to type is not valid UTF-8";
      code = UnicodeToCp437(d.c);
      at += d.length;
    }
    if (first_missing != 0) continue;
    const auto key = code ? KeystrokeForChar(*code, Modifier::kNone) : std::nullopt;
    if (key) {
      AddKey(*key);
    } else {
      first_missing = characters + 1;
    }
  }
  if (first_missing != 0) {
    return "character " + std::to_string(first_missing) +
           " of the text to type is not in code page 437";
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

// The lines of a text, taken one at a time. Lines end with a line feed, a
// carriage return, or both.
class Lines {
 public:
  explicit Lines(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool empty() const { return at_ == end_; }

  std::string_view Take() {
    const char* const first = at_;
    at_ = FindLineEnd(at_, end_);
    const std::string_view line(first, static_cast<std::size_t>(at_ - first));
    if (at_ != end_ && *at_ == '\r') ++at_;
    if (at_ != end_ && *at_ == '\n') ++at_;
    return line;
  }

 private:
  const char* at_;
  const char* end_;
};

// How many actions a good script's lines give, counted from their verbs
// alone, so that the list of actions is taken once and no larger than it
// must be.
std::size_t ActionsIn(std::string_view text) {
  std::size_t count = 0;
  for (Lines lines(text); !lines.empty();) {
    const std::string_view line = TrimLeft(lines.Take());
    const auto [verb, verb_end] = VerbOf(line);
    switch (verb) {
      case Verb::kType:
        // A character a byte that does not continue one.
        for (char c : line.substr(std::min(verb_end + 1, line.size())))
          count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        break;
      case Verb::kClick:
        count += 3;
        break;
      case Verb::kMove:
      case Verb::kPress:
      case Verb::kRelease:
      case Verb::kKey:
      case Verb::kChar:
      case Verb::kScan:
      case Verb::kShot:
      case Verb::kWheel:
        count += 1;
        break;
      case Verb::kClipboard:
      case Verb::kWait:
      case Verb::kUnknown:
        break;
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
    // While no button is held, only a press can change anything.
    if (held == 0 && action.kind != ScriptAction::Kind::kPress) continue;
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
  for (Lines lines(text); !lines.empty();) {
    const std::string_view line = lines.Take();
    ++line_number;
    const std::string_view content = TrimLeft(line);
    if (content.empty() || content.front() == '#') continue;

    const std::size_t first_new = script.actions.size();
    const std::string wrong =
        LineParser(line_number, script).Parse(content, pending_wait, pending_clipboard);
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
    } else if (VerbNamed(content) == Verb::kClipboard) {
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
