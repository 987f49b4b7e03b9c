/*
 * Finds records by name with a linear scan, returning null when none matches, and lists them in
 * entry order; the entries keep ownership.
 */
#include "platform/globals.hpp"

namespace tav {

Record* Globals::find(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.record->name() == name) {
      return entry.record.get();
    }
  }
  return nullptr;
}

std::vector<Record*> Globals::all() const {
  std::vector<Record*> records;
  records.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    records.push_back(entry.record.get());
  }
  return records;
}

} // namespace tav
