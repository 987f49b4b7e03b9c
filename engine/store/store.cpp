#include "platform/store.hpp"

#include <utility>

namespace tav {

ValueKind kind_of(const StoredValue& value) {
  if (std::holds_alternative<std::int32_t>(value)) {
    return ValueKind::integer;
  }
  if (std::holds_alternative<float>(value)) {
    return ValueKind::real;
  }
  return ValueKind::text;
}

std::string_view kind_name(ValueKind kind) {
  switch (kind) {
  case ValueKind::integer:
    return "int";
  case ValueKind::real:
    return "float";
  case ValueKind::text:
    return "string";
  }
  return "?";
}

std::optional<ValueKind> parse_kind(std::string_view name) {
  for (const ValueKind kind : {ValueKind::integer, ValueKind::real, ValueKind::text}) {
    if (kind_name(kind) == name) {
      return kind;
    }
  }
  return std::nullopt;
}

namespace {

template <typename T> const T* find_as(const Store::Entries& entries, std::string_view key) {
  const auto found = entries.find(key);
  return found == entries.end() ? nullptr : std::get_if<T>(&found->second);
}

} // namespace

std::int32_t Store::get_int(std::string_view key, std::int32_t fallback) const {
  const auto* value = find_as<std::int32_t>(entries_, key);
  return value != nullptr ? *value : fallback;
}

float Store::get_float(std::string_view key, float fallback) const {
  const auto* value = find_as<float>(entries_, key);
  return value != nullptr ? *value : fallback;
}

std::string Store::get_string(std::string_view key) const {
  const auto* value = find_as<std::string>(entries_, key);
  return value != nullptr ? *value : std::string{};
}

std::optional<StoredValue> Store::get(std::string_view key) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    return std::nullopt;
  }
  return found->second;
}

bool Store::has(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void Store::set(std::string_view key, StoredValue value) {
  entries_.insert_or_assign(std::string(key), std::move(value));
  pending_.emplace(key);
}

void Store::erase(std::string_view key) {
  // Erasing a key the store does not hold changes nothing, so it must not reach
  // the file either: a row the loader skipped as unreadable stays where it is.
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    return;
  }
  entries_.erase(found);
  pending_.emplace(key);
}

void Store::commit() {
  if (pending_.empty()) {
    return;
  }
  std::map<std::string, std::optional<StoredValue>, std::less<>> changes;
  for (const auto& key : pending_) {
    const auto found = entries_.find(key);
    changes.emplace(key, found == entries_.end() ? std::nullopt : std::optional<StoredValue>(found->second));
  }
  // Only a frame the backend accepted is forgotten; after a failure the same
  // keys go out again with the next commit, so no write is ever dropped.
  persist(changes);
  pending_.clear();
  ++saved_commits_;
}

} // namespace tav
