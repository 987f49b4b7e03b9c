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

namespace {
/// Empties a set or map into its spare nodes.
template <class Container, class Node> void recycle(Container& container, std::vector<Node>& spares) {
  while (!container.empty()) {
    spares.push_back(container.extract(container.begin()));
  }
}
} // namespace

void Store::set(std::string_view key, StoredValue value) {
  if (const auto found = entries_.find(key); found != entries_.end()) {
    found->second = std::move(value);
  } else {
    entries_.emplace(std::string(key), std::move(value));
  }
  mark_pending(key);
}

void Store::mark_pending(std::string_view key) {
  if (pending_.find(key) != pending_.end()) {
    return;
  }
  if (spare_pending_.empty()) {
    pending_.emplace(key);
    return;
  }
  Pending::node_type node = std::move(spare_pending_.back());
  spare_pending_.pop_back();
  node.value().assign(key);
  pending_.insert(std::move(node));
}

void Store::erase(std::string_view key) {
  // Erasing a key the store does not hold changes nothing, so it must not reach
  // the file either: a row the loader skipped as unreadable stays where it is.
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    return;
  }
  entries_.erase(found);
  mark_pending(key);
}

void Store::commit() {
  if (pending_.empty()) {
    return;
  }
  recycle(changes_, spare_changes_); // left filled by a commit that failed
  for (const auto& key : pending_) {
    const auto found = entries_.find(key);
    if (spare_changes_.empty()) {
      changes_.emplace(key,
                       found == entries_.end() ? std::nullopt : std::optional<StoredValue>(found->second));
      continue;
    }
    ChangeMap::node_type node = std::move(spare_changes_.back());
    spare_changes_.pop_back();
    node.key().assign(key);
    if (found == entries_.end()) {
      node.mapped().reset();
    } else {
      node.mapped() = found->second;
    }
    changes_.insert(std::move(node));
  }
  // Only a frame the backend accepted is forgotten; after a failure the same
  // keys go out again with the next commit, so no write is ever dropped.
  persist(changes_);
  recycle(changes_, spare_changes_);
  recycle(pending_, spare_pending_);
  ++saved_commits_;
}

} // namespace tav
