#pragma once
// Mail links with their subject and body percent-encoded, so a subject with
// blanks, "&" or "?" arrives whole instead of ending the field early.

#include <string>
#include <string_view>

namespace tav::game {

/// Every byte but the unreserved ones of RFC 3986 (letters, digits, "-._~")
/// as %XX with upper-case hex digits.
[[nodiscard]] std::string percent_encode(std::string_view text);

/// "mailto:" + address + "?subject=" + subject + "&body=" + body, the subject
/// and the body encoded. The address is taken as configured.
[[nodiscard]] std::string mail_link(std::string_view address, std::string_view subject,
                                    std::string_view body);

} // namespace tav::game
