#pragma once
// Process-wide records: the game's static fields and flags live here instead
// of in C++ statics, one record per class that declares them. A record lists
// its fields like a component does (platform/fields.hpp), which is how the
// simulator reads and sets them and how the state hash sees them.
//
//   struct ui_manager_record {
//     static constexpr std::string_view record_name = "ui_manager";
//     float ttv = 0.0F;
//     static constexpr auto fields() { return std::tuple{field("ttv", &ui_manager_record::ttv)}; }
//   };
//   process.globals().get<ui_manager_record>().ttv = 780.0F;

#include "platform/field_hash.hpp"
#include "platform/fields.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace tav {

class Record {
public:
  Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  virtual ~Record() = default;
  [[nodiscard]] virtual std::string_view name() const = 0;
  virtual void visit_fields(FieldVisitor& visitor) = 0;
  /// Adds the record's layout digest and its listed values to the state hash.
  virtual void hash_fields(StateHasher& hasher) const = 0;
  /// The members the field list leaves out, as text; empty when it is whole.
  [[nodiscard]] virtual std::string unlisted_fields() const = 0;
};

template <class T>
concept RecordType = HasFields<T> && requires {
  { T::record_name } -> std::convertible_to<std::string_view>;
};

class Globals {
public:
  /// The record of type T, created (all fields at their defaults) on first use.
  template <RecordType T> T& get();

  [[nodiscard]] Record* find(std::string_view name) const;
  /// Every record in the order it was first used.
  [[nodiscard]] std::vector<Record*> all() const;

private:
  template <class T> struct Holder final : Record {
    T value;
    [[nodiscard]] std::string_view name() const override { return T::record_name; }
    void visit_fields(FieldVisitor& visitor) override { visit_fields_of(value, visitor); }
    void hash_fields(StateHasher& hasher) const override {
      hasher.add(layout_digest<T>);
      hash_fields_of(value, hasher);
    }
    [[nodiscard]] std::string unlisted_fields() const override {
      return unlisted_bytes(field_spans_of(value), 0, sizeof(T), alignof(T));
    }
  };
  struct Entry {
    const std::type_info* type;
    std::unique_ptr<Record> record;
    void* value;
  };
  std::vector<Entry> entries_;
};

template <RecordType T> T& Globals::get() {
  // Found by the address of the type's description, as the game asks for
  // records many times a frame; comparing the types themselves (by name,
  // when the addresses differ) is left for the first use.
  const std::type_info& type = typeid(T);
  for (auto& entry : entries_) {
    if (entry.type == &type) {
      return *static_cast<T*>(entry.value);
    }
  }
  for (auto& entry : entries_) {
    if (*entry.type == type) {
      entry.type = &type;
      return *static_cast<T*>(entry.value);
    }
  }
  auto holder = std::make_unique<Holder<T>>();
  T* value = &holder->value;
  entries_.push_back(Entry{&type, std::move(holder), value});
  return *value;
}

} // namespace tav
