#include "platform/fields.hpp"

namespace tav {

namespace {
std::size_t align_up(std::size_t at, std::size_t align) { return (at + align - 1) / align * align; }

std::string byte_range(std::size_t from, std::size_t to) {
  return "bytes " + std::to_string(from) + " to " + std::to_string(to);
}
} // namespace

std::string unlisted_bytes(std::span<const FieldSpan> spans, std::size_t from, std::size_t size,
                           std::size_t align) {
  // Padding up to the next member's alignment is the compiler's; any more
  // than that is a member nobody listed.
  std::string report;
  std::size_t cursor = from;
  for (const FieldSpan& span : spans) {
    if (span.offset > align_up(cursor, span.align)) {
      report += report.empty() ? "" : "; ";
      report += byte_range(cursor, span.offset) + " before '" + std::string(span.name) + "'";
    }
    cursor = std::max(cursor, span.offset + span.size);
  }
  if (size > align_up(cursor, align)) {
    report += report.empty() ? "" : "; ";
    report +=
        byte_range(cursor, size) + (spans.empty() ? " (no field list)" : " after the last listed field");
  }
  return report;
}

} // namespace tav
