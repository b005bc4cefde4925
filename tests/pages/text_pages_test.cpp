/*
 * Checks that write_text_page copies a text file into a fixed HTML frame, ending each line with CR
 * LF and dropping trailing blanks, and that plain_text_line shows markup as written and turns tabs
 * into blanks. The tests run inside the temporary folder that temp_folder_test provides.
 * plain_text_page_test turns escape_markup on in SetUp and restores the saved run values in
 * TearDown, so the global flag and page budget do not carry into other tests. The last tests cut a
 * text into parts under max_page_size with part_starts and write those parts with
 * write_text_parts, each in its own frame.
 */
#include "pages/text_pages.h"

#include <gtest/gtest.h>

#include "ground/run_values.h"
#include "support/temp_folder.h"

namespace docbase {
namespace {

using testing::read_file;
using testing::write_file;

// Every expected page starts with this frame head. Its title is the output path exactly as passed
// to write_text_page, backslash included.
const std::string page_head =
    "<HTML>\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"content-type\"  content=\"text/HTML; charset=utf-8\">\r\n"
    "<title>\r\n"
    "htm_wrk\\story.htm\r\n"
    "</title>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<pre>\r\n";
const std::string page_tail = "</pre>\r\n</body>\r\n</html>\r\n";

class text_page_test : public testing::temp_folder_test {};

TEST_F(text_page_test, frames_the_text_lines_with_trailing_blanks_removed) {
  // Traced: "Hello  " loses its two blanks, the blank-only line becomes empty, and "\t " keeps the
  // tab but loses the blank. The byte-order mark and markup pass unchanged, and the last line gets
  // a CR LF although it had none.
  const std::string text = "\xEF\xBB\xBFHello  \r\n<b>markup</b> & more\n   \n\ttab kept\t \ncaf\xC3\xA9 last";
  write_file("txt_wrk/story.txt", text);
  std::filesystem::create_directory("htm_wrk");
  // The paths are given with backslashes, yet the page lands where read_file finds it through
  // slashes.
  write_text_page("txt_wrk\\story.txt", "htm_wrk\\story.htm");
  EXPECT_EQ(read_file("htm_wrk/story.htm"), page_head +
                                                "\xEF\xBB\xBFHello\r\n"
                                                "<b>markup</b> & more\r\n"
                                                "\r\n"
                                                "\ttab kept\t\r\n"
                                                "caf\xC3\xA9 last\r\n" +
                                                page_tail);
}

TEST_F(text_page_test, an_empty_or_missing_text_gives_the_frame_alone) {
  write_file("txt_wrk/empty.txt", "");
  std::filesystem::create_directory("htm_wrk");
  write_text_page("txt_wrk\\empty.txt", "htm_wrk\\story.htm");
  EXPECT_EQ(read_file("htm_wrk/story.htm"), page_head + page_tail);
  // A missing text gives the bare frame and also replaces the page written just before.
  write_text_page("txt_wrk\\missing.txt", "htm_wrk\\story.htm");
  EXPECT_EQ(read_file("htm_wrk/story.htm"), page_head + page_tail);
}

TEST_F(text_page_test, binary_text_and_a_long_line_without_line_end_pass_through) {
  // The length is given because the string holds a NUL byte. Only the "\n" becomes "\r\n", so the
  // expected run is 10 bytes, and the lone "\r" and high bytes pass through.
  std::string binary("\x00\x01\xFF\xFE\r\x80 x\n", 9);
  // A 20-million-byte line with no line end still gets a closing CR LF.
  std::string long_line(20'000'000, 'w');
  write_file("txt_wrk/story.txt", binary + long_line);
  std::filesystem::create_directory("htm_wrk");
  write_text_page("txt_wrk\\story.txt", "htm_wrk\\story.htm");
  EXPECT_EQ(read_file("htm_wrk/story.htm"),
            page_head + std::string("\x00\x01\xFF\xFE\r\x80 x\r\n", 10) + long_line + "\r\n" + page_tail);
}

// Tabs fill with blanks to the next multiple of eight. "abc\tx" gets 5 blanks, "abcdefgh\tx" at
// column 8 gets a full 8, and "a\t\tb" gets 7 + 8 = 15.
TEST(plain_text_line, shows_markup_as_written_and_tabs_as_blanks_to_the_next_eighth_column) {
  const struct {
    std::string line, plain;
  } cases[] = {
      {"a < b && c > d", "a &lt; b &amp;&amp; c &gt; d"},
      {"<style>", "&lt;style&gt;"},
      {"&lt;", "&amp;lt;"},
      {"\tx", "        x"},
      {"abc\tx", "abc     x"},
      {"abcdefgh\tx", "abcdefgh        x"},
      // A character of two bytes takes one column.
      {"caf\xC3\xA9\tx", "caf\xC3\xA9    x"},
      {"a\t\tb", "a               b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_text_line(c.line), c.plain) << c.line;
}

class plain_text_page_test : public text_page_test {
 protected:
  void SetUp() override {
    text_page_test::SetUp();
    saved_ = the_run();
    // Every test of this fixture writes lines escaped, with tabs expanded.
    the_run().front_door.escape_markup = true;
    std::filesystem::create_directory("htm_wrk");
  }
  void TearDown() override {
    the_run() = saved_;
    text_page_test::TearDown();
  }

 private:
  run_values saved_;
};

TEST_F(plain_text_page_test, escaped_markup_writes_every_line_as_it_shows) {
  // Traced: the trailing "\t " expands to blanks and is then trimmed, so the first line ends at
  // "more". The leading tab becomes 8 blanks, and the final "\n" adds no empty line.
  write_file("txt_wrk/story.txt", "<b>markup</b> & more\t \n\tx <a@b.org>\n");
  write_text_page("txt_wrk\\story.txt", "htm_wrk\\story.htm");
  EXPECT_EQ(read_file("htm_wrk/story.htm"), page_head +
                                                "&lt;b&gt;markup&lt;/b&gt; &amp; more\r\n"
                                                "        x &lt;a@b.org&gt;\r\n" +
                                                page_tail);
}

// Under a budget a long text is cut at line ends into parts that each stay
// within it, every part but the last at least half full; the parts are
// written in one reading, each in its frame.
TEST_F(plain_text_page_test, a_text_past_the_budget_is_cut_into_parts_at_line_ends) {
  // A budget of 64 KiB, about 12,000 bytes less than the 400 lines take.
  the_run().front_door.max_page_size = 64 << 10;
  std::string text;
  for (int line = 0; line < 400; ++line) text += "line " + std::to_string(1000 + line) + " of many words here\n";
  write_file("txt_wrk/story.txt", text);
  std::vector<long long> over;
  // The starts are 1-based line numbers, and over collects lines that pass the budget alone.
  const std::vector<long long> starts = part_starts("txt_wrk\\story.txt", 20, over);
  EXPECT_TRUE(over.empty());
  ASSERT_GT(starts.size(), 2u);
  EXPECT_EQ(starts.front(), 1);
  // Each line holds six words of the same sizes: the parts but the last are
  // of one length, and the last holds the rest.
  const long long length = starts[1] - starts[0];
  for (std::size_t k = 1; k + 1 < starts.size(); ++k) EXPECT_EQ(starts[k + 1] - starts[k], length);
  // The last part's line count is 400 - start + 1, and it must be no longer than the others.
  EXPECT_LE(400 - starts.back() + 1, length);

  std::vector<text_part> parts;
  for (std::size_t k = 0; k < starts.size(); ++k)
    parts.push_back({"htm_wrk\\part_" + std::to_string(k) + ".htm", "story, part " + std::to_string(k + 1), starts[k]});
  write_text_parts("txt_wrk\\story.txt", parts);
  std::string joined;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    std::string page = read_file("htm_wrk/part_" + std::to_string(k) + ".htm");
    const std::string title = "<title>\r\nstory, part " + std::to_string(k + 1) + "\r\n</title>\r\n";
    ASSERT_NE(page.find(title), std::string::npos) << k;
    // The 7 skips "<pre>\r\n", so only the text between the frame's pre tags is joined.
    const std::size_t first = page.find("<pre>\r\n") + 7, end = page.find("</pre>\r\n");
    joined += page.substr(first, end - first);
  }
  std::string expected;
  for (int line = 0; line < 400; ++line) expected += "line " + std::to_string(1000 + line) + " of many words here\r\n";
  // Joined in order, the parts give back every line once, now ending in CR LF.
  EXPECT_EQ(joined, expected);
}

TEST_F(plain_text_page_test, a_single_line_past_the_budget_is_a_part_of_its_own_and_is_reported) {
  the_run().front_door.max_page_size = 64 << 10;
  std::string long_line;
  for (int word = 0; word < 2000; ++word) long_line += "word" + std::to_string(word) + " ";
  write_file("txt_wrk/story.txt", "short first line\n" + long_line + "\nshort last line\n");
  std::vector<long long> over;
  // The long line, about 17,000 bytes with 20 added, passes the budget alone. It forms part 2 by
  // itself and is reported in over.
  EXPECT_EQ(part_starts("txt_wrk\\story.txt", 20, over), (std::vector<long long>{1, 2, 3}));
  EXPECT_EQ(over, (std::vector<long long>{2}));
  // Without a budget a text is one page.
  the_run().front_door.max_page_size = 0;
  over.clear();
  EXPECT_EQ(part_starts("txt_wrk\\story.txt", 20, over), (std::vector<long long>{1}));
}

}  // namespace
}  // namespace docbase
