/*
 * Checks page_scanner, which takes a page's lines one at a time through take_line and, for each
 * line it does not skip, reports the words with their 1-based columns through collect_words. It
 * also checks clean_word. The scan helper turns the results into "line:column:word" strings. Its
 * open_tag flag is shared by reference with the scanner, so a tag left open at the end of one scan
 * starts the next one inside it. Tests that switch the global escape_markup save the run values
 * and restore them afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/word_extraction.h"

namespace docbase {
namespace {

// Every recorded word of the lines as "line:column:word"; a line that is
// skipped shows as "line:skipped".
std::vector<std::string> scan(const std::vector<std::string>& lines, bool& open_tag) {
  std::vector<std::string> found;
  page_scanner scanner(open_tag);
  for (const std::string& line : lines) {
    // A false from take_line means the whole line is skipped, and no words are asked for.
    if (!scanner.take_line(line)) {
      found.push_back(std::to_string(scanner.line_number()) + ":skipped");
      continue;
    }
    // The third argument of the callback is ignored here.
    scanner.collect_words([&](std::string_view word, std::size_t column, std::size_t) {
      found.push_back(std::to_string(scanner.line_number()) + ":" + std::to_string(column) + ":" + std::string(word));
    });
  }
  return found;
}

std::vector<std::string> scan(const std::vector<std::string>& lines) {
  // A fresh flag, so each such scan starts outside any tag.
  bool open_tag = false;
  return scan(lines, open_tag);
}

using words = std::vector<std::string>;

// With escaped markup an entity counts as the one character it stands for in
// the length of a word, so that a lone "&" or "->" is no word, as before.
TEST(page_scanner, an_escaped_entity_counts_as_one_character) {
  const run_values saved = the_run();
  the_run().front_door.escape_markup = true;
  // Traced: "<br>" takes columns 1 to 4. "a", "&amp;" (one character), "-&gt;" (two) and
  // "&amp;&amp;" (two) are too short. "&lt;b&gt;" counts three and starts at 23.
  EXPECT_EQ(scan({"<br>a &amp; b -&gt; c &lt;b&gt; &amp;&amp; x&lt;y"}), (words{"1:23:&lt;b&gt;", "1:44:x&lt;y"}));
  the_run().front_door.escape_markup = false;
  // Unescaped, "&amp;" counts its five bytes and is kept.
  EXPECT_EQ(scan({"<br>a &amp; b"}), (words{"1:7:&amp;"}));
  the_run() = saved;
}

TEST(page_scanner, words_between_tags_and_blanks) {
  EXPECT_EQ(scan({"<br><title>advertising message</title>"}), (words{"1:12:advertising", "1:24:message"}));
  EXPECT_EQ(scan({"<br>one two three"}), (words{"1:5:one", "1:9:two", "1:13:three"}));
  // Words of fewer than three bytes are dropped, so "a", "of" and "is" give nothing.
  EXPECT_EQ(scan({"<br>a of is the"}), (words{"1:13:the"}));
  // The two-byte é with "a" makes three bytes, so the word is kept.
  EXPECT_EQ(scan({"<br>\xC3\xA9"
                  "a of"}),
            (words{"1:5:\xC3\xA9"
                   "a"}));
  // Punctuation stays part of the word.
  EXPECT_EQ(scan({"<br>Hello, world. 2024"}), (words{"1:5:Hello,", "1:12:world.", "1:19:2024"}));
  EXPECT_EQ(scan({"<br>&nbsp; indented"}), (words{"1:5:&nbsp;", "1:12:indented"}));
  // A tag ends a word, and text right after a closing tag starts a new one at 16.
  EXPECT_EQ(scan({"<br><b>bold</b>text more"}), (words{"1:8:bold", "1:16:text", "1:21:more"}));
  // Lines of tags alone, or empty lines, give no words.
  EXPECT_EQ(scan({"<HTML>", "<br><head>", ""}), words{});
}

TEST(page_scanner, text_before_the_first_tag_needs_a_blank) {
  // On a line whose first tag is not at its start, text glued to that tag is not taken.
  EXPECT_EQ(scan({"abc<b>def</b>"}), (words{"1:7:def"}));
  EXPECT_EQ(scan({"abc <b>def</b>"}), (words{"1:1:abc", "1:8:def"}));
  // A line without any tag is scanned from column 1, and "ab" is too short.
  EXPECT_EQ(scan({"abcdef", "ab", "one two"}), (words{"1:1:abcdef", "3:1:one", "3:5:two"}));
}

TEST(page_scanner, quotes_are_dropped_at_the_edges_and_turned_into_apostrophes_inside) {
  // A leading quote is dropped and the column moves past it, so "quoted" sits at 6 and "open" at
  // 21.
  EXPECT_EQ(scan({"<br>\"quoted\" say\"s \"open"}), (words{"1:6:quoted", "1:14:say's", "1:21:open"}));
  // "ab" is too short once its quotes go. In the second word only the first quote is dropped and
  // the other three turn into apostrophes.
  EXPECT_EQ(scan({"<br>\"ab\" \"\"\"\"x"}), (words{"1:11:'''x"}));
}

TEST(page_scanner, a_cr_inside_a_word_becomes_a_blank_in_its_place) {
  // The CR keeps the word whole; only its byte changes.
  EXPECT_EQ(scan({"<br>ab\rcd ef\rgh"}), (words{"1:5:ab cd", "1:11:ef gh"}));
}

TEST(page_scanner, link_text_of_one_word_ends_the_line) {
  EXPECT_EQ(scan({"<br><a href=\"x.htm\">Link</a> more words"}), words{});
  EXPECT_EQ(scan({"<br> <a href=\"https://www.example.org\">https://www.example.org</a>"}), words{});
  // Words before the one-word link still count.
  EXPECT_EQ(scan({"<br>before <a href=\"x.htm\">Link</a> more"}), (words{"1:5:before"}));
  EXPECT_EQ(scan({"<br><a href=\"x.htm\">two words</a> after"}), (words{"1:21:two", "1:25:words", "1:35:after"}));
}

TEST(page_scanner, links_to_numbers_above_2000_and_look_at_markers_skip_the_line) {
  // The whole line is skipped, including "text" before the link.
  EXPECT_EQ(scan({"<br>text <a href=\"#2001\">one two</a>"}), (words{"1:skipped"}));
  // Case and a blank before "=" do not stop the match.
  EXPECT_EQ(scan({"<br>text <a HREF =\"#9999\">one two</a>"}), (words{"1:skipped"}));
  EXPECT_EQ(scan({"<br>text <a href=\"#2000\">one two</a>"}), (words{"1:5:text", "1:26:one", "1:30:two"}));
  // A number in a page name is not a "#" target, so the line is scanned.
  EXPECT_EQ(scan({"<br>text <a href=\"page3000.htm\">one two</a>"}).size(), 3u);
  EXPECT_EQ(scan({"<br>look_at: <a href=\"x.htm\">see this</a>"}), (words{"1:skipped"}));
  // A marker after a link, or one with no link, is an ordinary word.
  EXPECT_EQ(scan({"<br><a href=\"x.htm\">see this</a> LOOK_AT: now"}),
            (words{"1:21:see", "1:25:this", "1:34:LOOK_AT:", "1:43:now"}));
  EXPECT_EQ(scan({"<br>look_at: here only"}), (words{"1:5:look_at:", "1:14:here", "1:19:only"}));
}

TEST(page_scanner, script_and_style_blocks_give_no_words) {
  EXPECT_EQ(scan({"<br>one", "<script>", "var words = 1;", "</script>", "<br>two"}),
            (words{"1:5:one", "2:skipped", "3:skipped", "4:skipped", "5:5:two"}));
  // Blanks after "<" still open the block. A block that opens and closes on one line skips that
  // line.
  EXPECT_EQ(scan({"<  script>x = 1;</script>", "<br>again"}), (words{"1:skipped", "2:5:again"}));
  // "script" as plain text opens no block.
  EXPECT_EQ(scan({"<b>script</b> <i>script</i>"}), (words{"1:4:script", "1:18:script"}));
  EXPECT_EQ(scan({"<Style type=text/css>", "p {color: red}", "</STYLE>", "<br>after"}),
            (words{"1:skipped", "2:skipped", "3:skipped", "4:5:after"}));
  // A style attribute is not a style block.
  EXPECT_EQ(scan({"<br><p style=\"x\">styled text</p>"}), (words{"1:18:styled", "1:25:text"}));
  // A block that never ends takes the rest of its page; the next page starts outside.
  EXPECT_EQ(scan({"<script>", "<br>lost"}), (words{"1:skipped", "2:skipped"}));
  EXPECT_EQ(scan({"<br>found"}), (words{"1:5:found"}));
}

TEST(page_scanner, tags_across_lines_hide_their_attributes) {
  bool open_tag = false;
  EXPECT_EQ(scan({"<br>before <a", "title=\"many attribute words\"", "class=x>tail words", "<br>next"}, open_tag),
            (words{"1:5:before", "2:skipped", "3:9:tail", "3:14:words", "4:5:next"}));
  EXPECT_FALSE(open_tag);
  EXPECT_EQ(scan({"<a title=\"whole line in a tag"}, open_tag), (words{"1:skipped"}));
  // The tag is still open at the end of this scan, so the flag stays set.
  EXPECT_TRUE(open_tag);
}

TEST(page_scanner, a_tag_left_open_at_the_end_of_a_page_carries_over_to_the_next) {
  bool open_tag = false;
  EXPECT_EQ(scan({"<br>last <span"}, open_tag), (words{"1:5:last"}));
  EXPECT_TRUE(open_tag);
  EXPECT_EQ(scan({"still inside the tag", "end> real words"}, open_tag),
            (words{"1:skipped", "2:6:real", "2:11:words"}));
  EXPECT_FALSE(open_tag);
}

TEST(page_scanner, a_long_word_is_taken_whole) {
  std::string word(5000, 'x');
  EXPECT_EQ(scan({"<br>" + word}), (words{"1:5:" + word}));
}

TEST(clean_word, moves_the_column_past_a_leading_quote) {
  std::string word = "\"a\"b\"";
  // The leading quote moves the column from 7 to 8, the trailing quote goes, and the inner quote
  // becomes an apostrophe.
  EXPECT_EQ(clean_word(word, 7), 8u);
  EXPECT_EQ(word, "a'b");
}

}  // namespace
}  // namespace docbase
