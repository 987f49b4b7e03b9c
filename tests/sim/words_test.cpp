/*
 * Checks how a command line is cut into words and put back together. A table of lines pins the
 * text of the words that split_words returns, while separate tests cover the quoted flag and the
 * CommandError thrown for input left open. The last test feeds split words to join_words and
 * splits the result again.
 */
#include "sim/command_error.hpp"
#include "sim/words.hpp"

#include <gtest/gtest.h>

namespace tav::sim {
namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> texts;
};

TEST(Words, SplitsBlanksQuotesAndComments) {
  const SplitCase cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"# just a comment", {}},
      {"frames 10", {"frames", "10"}},
      {"  frames\t10  # ten more", {"frames", "10"}},
      {R"(store get "status 1")", {"store", "get", "status 1"}},
      {R"(store set string note "a # b")", {"store", "set", "string", "note", "a # b"}},
      {R"(expect log contains "say \"hi\"\\now")", {"expect", "log", "contains", "say \"hi\"\\now"}},
      {R"(x "")", {"x", ""}},
      {"object car(Clone)#2", {"object", "car(Clone)#2"}}, // '#' inside a word is part of it
      {R"(key="a b")", {"key=a b"}},
      // JSON maps and lists are one word each, quotes and blanks kept as written.
      {R"(expect object sun Light.colour == {"r":0.3, "g":0.35,"b":0.5,"a":1})",
       {"expect", "object", "sun", "Light.colour", "==", R"({"r":0.3, "g":0.35,"b":0.5,"a":1})"}},
      {R"(x [1, "a b", [2]] y)", {"x", R"([1, "a b", [2]])", "y"}},
      {R"(x {"t":"} \" {"} y)", {"x", R"({"t":"} \" {"})", "y"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> texts;
    for (const Word& word : split_words(c.line)) {
      texts.push_back(word.text);
    }
    // A mismatch doesn't end the loop, so the streamed line tells which case failed.
    EXPECT_EQ(texts, c.texts) << c.line;
  }
}

TEST(Words, MarksQuotedWordsSoTheyAreNeverOperators) {
  const auto words = split_words(R"(expect object "==" name == x)");
  // Stops here on a wrong count, as the indexing below could read past the end.
  ASSERT_EQ(words.size(), 6U);
  // Words 2 and 4 both have the text ==, so only this flag tells them apart.
  EXPECT_TRUE(words[2].quoted);
  EXPECT_FALSE(words[4].quoted);
}

TEST(Words, RejectsAnUnterminatedQuoteOrJsonValue) {
  EXPECT_THROW((void)split_words(R"(store get "status 1)"), CommandError);
  EXPECT_THROW((void)split_words(R"(expect x == {"r":1)"), CommandError);
  // The quote opens a string that takes in both brackets, leaving string and list unclosed.
  EXPECT_THROW((void)split_words(R"(expect x == ["]])"), CommandError);
}

TEST(Words, JoinQuotesWhatSplitWouldBreak) {
  const auto words = split_words(R"(store get "status 1" plain "" "a\"b")");
  EXPECT_EQ(join_words(words), R"(store get "status 1" plain "" "a\"b")");
  // Six words must come back: an unquoted status 1 would make seven, a dropped empty word five.
  EXPECT_EQ(split_words(join_words(words)).size(), words.size());
}

} // namespace
} // namespace tav::sim
