#include "sim/words.hpp"

#include "sim/command_error.hpp"

namespace tav::sim {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

char unescape(char c) {
  switch (c) {
  case 'n':
    return '\n';
  case 't':
    return '\t';
  default:
    return c; // \" and \\ stand for themselves, and so does anything else
  }
}

// The end of the JSON list or map that starts at `from`, just past its
// closing bracket; brackets inside JSON strings do not count.
std::size_t json_end(std::string_view line, std::size_t from) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = from; i < line.size(); ++i) {
    const char c = line[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return i + 1;
    }
  }
  throw CommandError("unterminated JSON value");
}

} // namespace

std::vector<Word> split_words(std::string_view line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (is_blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') {
      break;
    }
    Word word;
    if (line[i] == '{' || line[i] == '[') {
      // A JSON map or list is one value, quotes and blanks inside it included.
      const std::size_t end = json_end(line, i);
      word.text = std::string(line.substr(i, end - i));
      word.quoted = true;
      i = end;
      words.push_back(std::move(word));
      continue;
    }
    // A word may mix bare and quoted runs (key="a b"); it counts as quoted if
    // any part was, since then the writer meant it as a value.
    while (i < line.size() && !is_blank(line[i])) {
      if (line[i] != '"') {
        word.text += line[i++];
        continue;
      }
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) {
          word.text += unescape(line[i++]);
          continue;
        }
        word.text += c;
      }
      if (!closed) {
        throw CommandError("unterminated quote");
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::string join_words(const std::vector<Word>& words) {
  std::string out;
  for (const Word& word : words) {
    if (!out.empty()) {
      out += ' ';
    }
    const bool needs_quotes =
        word.quoted || word.text.empty() || word.text.find_first_of(" \t\n\"#\\") != std::string::npos;
    if (!needs_quotes) {
      out += word.text;
      continue;
    }
    out += '"';
    for (const char c : word.text) {
      if (c == '\n') {
        out += "\\n";
      } else if (c == '\t') {
        out += "\\t";
      } else {
        if (c == '"' || c == '\\') {
          out += '\\';
        }
        out += c;
      }
    }
    out += '"';
  }
  return out;
}

} // namespace tav::sim
