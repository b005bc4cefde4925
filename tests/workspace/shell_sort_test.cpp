/*
 * Tests the shell's sort command on files in a temporary folder: the order of the lines it writes,
 * their endings, its error messages, and, with a small run size, that a sort spread over run files
 * gives the same order as an in-memory sort and leaves no run file behind. TearDown puts the run
 * limits back to their defaults, because one test lowers them through the shared run values.
 */
#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ground/bytes.h"
#include "ground/run_values.h"
#include "support/temp_folder.h"
#include "workspace/shell.h"

namespace docbase {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

class shell_sort_test : public testing::temp_folder_test {
 protected:
  void TearDown() override {
    the_run().limits = run_limits{};
    temp_folder_test::TearDown();
  }
};

// Returns only the error stream and throws the console output away, so "" means the line
// succeeded.
std::string shell_errors(std::string_view line) {
  std::ostringstream out, err;
  run_shell(line, out, err);
  return err.str();
}

TEST_F(shell_sort_test, sort_writes_the_lines_in_folded_order_with_crlf) {
  write_file("dir_02.txt", "b.htm\r\nB.htm\r\n\r\nA.htm\nz\r\r\n\xC3\xA9\r\na.htm");
  EXPECT_EQ(shell_errors("sort dir_02.txt /o dir_03.txt"), "");
  // Every line is written back with CRLF, whether it ended in LF, in CRLF or not at all. The empty
  // line comes first. Names that fold alike fall back to byte order, so "B.htm" comes before
  // "b.htm" although it came second in the input.
  EXPECT_EQ(read_file("dir_03.txt"), "\r\nA.htm\r\na.htm\r\nB.htm\r\nb.htm\r\nz\r\r\n\xC3\xA9\r\n");

  // Record lines sort by their first field, then by the rest.
  write_file("wrd_11_1.txt",
             "\"page_02.htm\",\"         1\",\"     5\"\r\n"
             "\"page_01.htm\",\"        10\",\"     1\"\r\n"
             "\"page_01.htm\",\"         9\",\"    12\"\r\n");
  EXPECT_EQ(shell_errors("sort wrd_11_1.txt /o wrd_12_1.txt"), "");
  // For page_01.htm, "9" precedes "10" because the count field is padded with blanks and a blank
  // sorts before the digit '1'.
  EXPECT_EQ(read_file("wrd_12_1.txt"),
            "\"page_01.htm\",\"         9\",\"    12\"\r\n"
            "\"page_01.htm\",\"        10\",\"     1\"\r\n"
            "\"page_02.htm\",\"         1\",\"     5\"\r\n");
}

TEST_F(shell_sort_test, sort_edge_cases) {
  write_file("empty.txt", "");
  EXPECT_EQ(shell_errors("sort empty.txt /o out.txt"), "");
  EXPECT_EQ(read_file("out.txt"), "");

  write_file("same.txt", "b\r\na\r\n");
  // Since names ignore case, SAME.TXT is the input itself: the file is sorted in place and no
  // second file is made.
  EXPECT_EQ(shell_errors("sort same.txt /o SAME.TXT"), "");
  EXPECT_EQ(read_file("same.txt"), "a\r\nb\r\n");

  EXPECT_EQ(shell_errors("sort missing.txt /o out2.txt"), "The system cannot find the file specified.\n");
  EXPECT_FALSE(fs::exists("out2.txt"));
  EXPECT_EQ(shell_errors("sort same.txt /o nowhere\\out.txt"), "The system cannot find the path specified.\n");
  EXPECT_EQ(shell_errors("sort same.txt /o ..\\out.txt"), "Access is denied.\n");

  std::ostringstream out, err;
  // Without /o the lines go to the console, ending in LF rather than CRLF.
  run_shell("sort same.txt", out, err);
  EXPECT_EQ(out.str(), "a\nb\n");
}

// A file larger than a run is sorted through run files, which are gone
// afterwards.
TEST_F(shell_sort_test, a_sort_through_many_runs_leaves_nothing_behind) {
  std::vector<std::string> lines;
  // Mixing "Line" and "line" with falling numbers makes both the case folding and the order of the
  // numbers as text matter.
  for (int i = 3000; i > 0; --i) lines.push_back((i % 2 ? "Line " : "line ") + std::to_string(i));
  std::string input;
  for (const std::string& line : lines) input += line + "\r\n";
  write_file("big.txt", input);
  // The roughly 32,000 bytes of input exceed a 1000-byte run many times over, which forces the
  // sort through run files.
  the_run().limits.sort_run_bytes = 1000;
  EXPECT_EQ(shell_errors("sort big.txt /o big_sorted.txt"), "");
  // The expected order comes from folded_less, the same comparison the shell is meant to use.
  std::sort(lines.begin(), lines.end(), folded_less);
  std::string expected;
  for (const std::string& line : lines) expected += line + "\r\n";
  EXPECT_EQ(read_file("big_sorted.txt"), expected);
  std::vector<std::string> names;
  // Only the input and the output may remain; any run file left behind would show up in this
  // listing.
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"big.txt", "big_sorted.txt"}));
}

}  // namespace
}  // namespace docbase
