#pragma once
// Process-wide records: the game's static fields and flags live here instead
// of in C++ statics, one record per class that declares them. A record lists
// its fields by name so the simulator can read and set them.
//
//   struct ui_manager_record {
//     static constexpr std::string_view record_name = "ui_manager";
//     float ttv = 0.0F;
//     std::vector<Field> fields() { return {{"ttv", &ttv}}; }
//   };
//   process.globals().get<ui_manager_record>().ttv = 780.0F;

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace tav {

using FieldPtr = std::variant<std::int32_t*, float*, bool*, std::string*>;

struct Field {
  std::string_view name;
  FieldPtr ptr;
};

class Record {
public:
  virtual ~Record() = default;
  [[nodiscard]] virtual std::string_view name() const = 0;
  [[nodiscard]] virtual std::vector<Field> fields() = 0;
};

template <class T>
concept RecordType = requires(T value) {
  { T::record_name } -> std::convertible_to<std::string_view>;
  { value.fields() } -> std::convertible_to<std::vector<Field>>;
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
    [[nodiscard]] std::vector<Field> fields() override { return value.fields(); }
  };
  struct Entry {
    std::type_index type;
    std::unique_ptr<Record> record;
    void* value;
  };
  std::vector<Entry> entries_;
};

template <RecordType T> T& Globals::get() {
  const std::type_index type(typeid(T));
  for (auto& entry : entries_) {
    if (entry.type == type) {
      return *static_cast<T*>(entry.value);
    }
  }
  auto holder = std::make_unique<Holder<T>>();
  T* value = &holder->value;
  entries_.push_back(Entry{type, std::move(holder), value});
  return *value;
}

} // namespace tav
