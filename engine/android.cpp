/*
 * Imitates the small part of Android that sharing text needs, and decides which link addresses may
 * be opened. HeadlessAndroid hands out numbered objects, and later calls look them up by that
 * number. A share builds an Intent, fills it through its setters, wraps it with createChooser and
 * passes the chooser to startActivity on the current activity, which records the shared text and
 * tells the chooser handler. Calls pass through note, so failures are logged as well as successes.
 * address_refusal stands apart from this and keeps no state.
 */
#include "platform/android.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace tav {

namespace {

constexpr std::string_view intent_class = "android.content.Intent";

struct StaticField {
  std::string_view name;
  std::string_view value;
};
// The values Android itself gives these fields, so a log reads like a phone's.
constexpr std::array<StaticField, 3> intent_statics{{
    {"ACTION_SEND", "android.intent.action.SEND"},
    {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
    {"EXTRA_TEXT", "android.intent.extra.TEXT"},
}};

std::string args_text(std::span<const AndroidValue> args) {
  std::string text = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    text += i == 0 ? "" : ", ";
    text += android_value_text(args[i]);
  }
  return text + ")";
}

// Gives nullptr both for a missing argument and for one that is not text, so callers can test the
// two together.
const std::string* text_arg(std::span<const AndroidValue> args, std::size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

} // namespace

// Quotes and backslashes inside text are escaped, so a"b is written "a\"b". The surrounding quotes
// also keep the text "null" apart from a null value, and the text "#3" apart from object 3.
std::string android_value_text(const AndroidValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    std::string quoted = "\"";
    for (const char c : *text) {
      quoted += (c == '"' || c == '\\') ? std::string{'\\', c} : std::string(1, c);
    }
    return quoted + "\"";
  }
  if (const auto* object = std::get_if<AndroidObject>(&value)) {
    // Appended rather than "#" + ...: GCC 12 at -O3 takes the latter for an overlapping copy.
    std::string id = "#";
    id += std::to_string(object->id);
    return id;
  }
  return "null";
}

// Writes the outcome after the call and passes the result through unchanged, so a caller can log
// and return in one step. An empty result reads "failed", while a null value is a success and
// reads "null".
AndroidResult HeadlessAndroid::note(std::string call, AndroidResult result) {
  call += " -> ";
  call += result ? android_value_text(*result) : std::string("failed");
  calls_.push_back(std::move(call));
  return result;
}

AndroidObject HeadlessAndroid::make(Intent intent) {
  const AndroidObject object{next_id_++};
  objects_.emplace(object.id, std::move(intent));
  return object;
}

HeadlessAndroid::Intent* HeadlessAndroid::find(AndroidObject object) {
  const auto it = objects_.find(object.id);
  return it == objects_.end() ? nullptr : &it->second;
}

// Only an Intent without arguments can be built; other classes, or an Intent given arguments,
// fail.
AndroidResult HeadlessAndroid::new_object(std::string_view class_name, std::span<const AndroidValue> args) {
  std::string call = "new " + std::string(class_name) + args_text(args);
  if (class_name != intent_class || !args.empty()) {
    return note(std::move(call), std::nullopt);
  }
  return note(std::move(call), AndroidValue{make(Intent{})});
}

AndroidResult HeadlessAndroid::get_static(std::string_view class_name, std::string_view field) {
  std::string call = "static " + std::string(class_name) + "." + std::string(field);
  if (class_name == intent_class) {
    for (const StaticField& known : intent_statics) {
      if (known.name == field) {
        return note(std::move(call), AndroidValue{std::string(known.value)});
      }
    }
  }
  return note(std::move(call), std::nullopt);
}

AndroidResult HeadlessAndroid::call_static(std::string_view class_name, std::string_view method,
                                           std::span<const AndroidValue> args) {
  std::string call = "static " + std::string(class_name) + "." + std::string(method) + args_text(args);
  if (class_name != intent_class || method != "createChooser" || args.size() != 2) {
    return note(std::move(call), std::nullopt);
  }
  const auto* wrapped = std::get_if<AndroidObject>(&args[0]);
  const std::string* title = text_arg(args, 1);
  // The wrapped object must already exist here, since the chooser keeps its handle and not a copy.
  // Extras put on the inner intent after this point are therefore still shared.
  if (wrapped == nullptr || title == nullptr || find(*wrapped) == nullptr) {
    return note(std::move(call), std::nullopt);
  }
  Intent chooser;
  chooser.wrapped = *wrapped;
  chooser.title = *title;
  return note(std::move(call), AndroidValue{make(std::move(chooser))});
}

AndroidResult HeadlessAndroid::intent_method(AndroidObject target, Intent& intent, std::string_view method,
                                             std::span<const AndroidValue> args) {
  // Android's setters give the intent back, so calls can be chained.
  const std::string* first = text_arg(args, 0);
  if (method == "setAction" && args.size() == 1 && first != nullptr) {
    intent.action = *first;
    return AndroidValue{target};
  }
  if (method == "setType" && args.size() == 1 && first != nullptr) {
    intent.type = *first;
    return AndroidValue{target};
  }
  const std::string* second = text_arg(args, 1);
  // Both key and value must be text. Putting the same key again replaces the earlier value.
  if (method == "putExtra" && args.size() == 2 && first != nullptr && second != nullptr) {
    intent.extras.insert_or_assign(*first, *second);
    return AndroidValue{target};
  }
  return std::nullopt;
}

AndroidResult HeadlessAndroid::call(AndroidObject target, std::string_view method,
                                    std::span<const AndroidValue> args) {
  std::string call = android_value_text(AndroidValue{target}) + "." + std::string(method) + args_text(args);
  Intent* object = find(target);
  if (object == nullptr) {
    return note(std::move(call), std::nullopt);
  }
  // Activities and intents share one table, and this flag decides which methods an object answers
  // to.
  if (!object->is_activity) {
    return note(std::move(call), intent_method(target, *object, method, args));
  }
  const auto* started = args.size() == 1 ? std::get_if<AndroidObject>(&args[0]) : nullptr;
  const Intent* intent = started == nullptr ? nullptr : find(*started);
  if (method != "startActivity" || intent == nullptr) {
    return note(std::move(call), std::nullopt);
  }
  // Logged before the handler runs, so anything the handler causes comes after this call in the
  // record. The empty value stands for a method that returns nothing, which is still a success.
  AndroidResult result = note(std::move(call), AndroidValue{});
  // If the started intent wraps no known object, the start succeeds but nothing is shared. A
  // missing subject or text is shared as an empty string.
  if (const Intent* inner = find(intent->wrapped)) {
    const auto extra = [inner](std::string_view key) {
      const auto it = inner->extras.find(key);
      return it == inner->extras.end() ? std::string() : it->second;
    };
    shared_.push_back(
        SharedText{intent->title, extra("android.intent.extra.SUBJECT"), extra("android.intent.extra.TEXT")});
    if (on_chooser_) {
      on_chooser_(shared_.back());
    }
  }
  return result;
}

AndroidResult HeadlessAndroid::current_activity() {
  // Id 0 means no activity has been made yet. The first request makes one and later requests
  // return the same handle.
  if (activity_.id == 0) {
    Intent activity;
    activity.is_activity = true;
    activity_ = make(std::move(activity));
  }
  return note("activity", AndroidValue{activity_});
}

namespace {

std::string lower_case(std::string_view text) {
  std::string lower(text);
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The fields a mail link may fill in; "attach" and friends would hand the
// mail program a file or more recipients than the player sees.
std::string mail_query_refusal(std::string_view query) {
  constexpr std::array<std::string_view, 2> allowed{"subject", "body"};
  while (!query.empty()) {
    // Without a further '&' the pair runs to the end of the query. For "subject=Hi&body=Yo", end
    // is 10, the name is "subject", and 11 characters are dropped to leave "body=Yo"; the next
    // round empties the query.
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, end);
    const std::string name = lower_case(pair.substr(0, pair.find('=')));
    // Names are compared without regard to case but without percent-decoding, so "%73ubject" is
    // refused. Empty pairs, as in "a&&b", are passed over.
    if (!pair.empty() && std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      return "a mail link may carry only a subject and a body, not \"" + name + "\"";
    }
    query.remove_prefix(std::min(end + 1, query.size()));
  }
  return {};
}

} // namespace

// Returns the reason for refusing an address, or an empty string when it may be opened. Bytes are
// compared as unsigned, so UTF-8 text is not mistaken for control characters.
std::string address_refusal(std::string_view address) {
  constexpr std::string_view schemes = "only http, https and mailto addresses are opened";
  // A newline or an escape inside an address reaches a terminal or a mail header as one.
  if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
    return "it holds a control character";
  }
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos) {
    return std::string(schemes);
  }
  const std::string scheme = lower_case(address.substr(0, colon));
  const std::string_view rest = address.substr(colon + 1);
  if (scheme == "mailto") {
    // Something must stand before the '?': "mailto:?subject=Hi" names nobody and is refused.
    if (rest.empty() || rest.front() == '?') {
      return "a mail link needs an address";
    }
    const std::size_t query = rest.find('?');
    return query == std::string_view::npos ? std::string() : mail_query_refusal(rest.substr(query + 1));
  }
  // A web address needs its authority: "https:" alone or "http:/x" is no page.
  if ((scheme == "http" || scheme == "https") && rest.size() > 2 && rest.starts_with("//")) {
    return {};
  }
  return std::string(schemes);
}

} // namespace tav
