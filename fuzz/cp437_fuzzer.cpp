// UTF-8 to code page 437 and the escaped text of messages on any bytes: what
// decodes maps back, nothing grows without bound, and a message shows no
// control byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "guikit/machine/cp437.h"
#include "guikit/session/script.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace guikit::platform;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto decoded = DecodeUtf8(text);
  const std::string cp437 = Utf8ToCp437(text);
  Check(cp437.size() <= size);
  if (decoded) {
    Check(decoded->size() <= size);
    std::size_t mapped = 0;
    for (char32_t c : *decoded) {
      Check(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
      const auto code = UnicodeToCp437(c);
      if (!code) continue;
      ++mapped;
      // What the code shows maps to the same code again, whether c was that
      // character, another way of writing it or an accented capital shown as
      // its letter.
      Check(UnicodeToCp437(Cp437ToUnicode(*code)) == code || *code == 0);
    }
    Check(cp437.size() == mapped);
  }
  const std::string shown = ShownText(text);
  Check(shown.size() <= 4 * kShownCharacters + 3);
  for (char c : shown)
    Check(!(static_cast<unsigned char>(c) < 0x20 || c == 0x7F));
  return 0;
}
