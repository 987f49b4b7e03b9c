#pragma once
// Splitting a script line into words. Words are separated by blanks; double
// quotes keep blanks (and '#') inside one word; a word that begins with '{' or
// '[' is JSON and runs to its matching bracket, as written; a '#' that begins
// a word starts a comment running to the end of the line.

#include <string>
#include <string_view>
#include <vector>

namespace tav::sim {

struct Word {
  std::string text;
  bool quoted = false; ///< a quoted word is always a value, never an operator or keyword
};

/// The words of one line; empty for a blank or comment-only line. Inside
/// quotes \" \\ \n and \t are escapes. Throws CommandError on an unterminated quote.
[[nodiscard]] std::vector<Word> split_words(std::string_view line);

/// The words joined back with single blanks, quoting those that need it.
[[nodiscard]] std::string join_words(const std::vector<Word>& words);

} // namespace tav::sim
