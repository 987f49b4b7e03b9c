/*
 * Encodes text byte by byte and joins the encoded subject and body to an address as a mail link.
 */
#include "game/feedback/mail_link.hpp"

#include <array>

namespace tav::game {

std::string percent_encode(std::string_view text) {
  constexpr std::array<char, 16> hex{'0', '1', '2', '3', '4', '5', '6', '7',
                                     '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    // A plain char may be negative above 0x7F, and its shifted value would then index outside the
    // hex table.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      // High four bits first, then the low four: "&" is 0x26 and becomes "%26", a blank becomes
      // "%20".
      encoded += hex[byte >> 4U];
      encoded += hex[byte & 0x0FU];
    }
  }
  return encoded;
}

std::string mail_link(std::string_view address, std::string_view subject, std::string_view body) {
  return "mailto:" + std::string(address) + "?subject=" + percent_encode(subject) +
         "&body=" + percent_encode(body);
}

} // namespace tav::game
