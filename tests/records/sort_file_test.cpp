#include "records/sort_file.h"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ground/bytes.h"
#include "ground/disk.h"
#include "ground/run_ended.h"
#include "ground/run_values.h"
#include "support/temp_folder.h"

namespace docbase {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

class sort_file_test : public testing::temp_folder_test {
 protected:
  void TearDown() override {
    the_run() = run_values{};
    temp_folder_test::TearDown();
  }
};

// The sort's own files that are left after it: none but the outputs of its
// command lines.
std::vector<std::string> sort_files_left() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("file_s_") || name == "sort_output.txt") names.push_back(name);
  }
  return names;
}

// n lines of descending numbers, so that every run needs sorting.
std::string numbered_lines(int n) {
  std::string bytes;
  for (int i = n; i >= 1; --i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

std::string sorted_lines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  std::sort(lines.begin(), lines.end());
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST_F(sort_file_test, lines_come_out_in_byte_order_with_crlf) {
  struct case_ {
    const char* name;
    std::string input;
    std::string output;
  };
  const std::vector<case_> cases = {
      {"duplicates kept", "b\r\na\r\nb\r\n", "a\r\nb\r\nb\r\n"},
      {"capitals before small letters", "a\r\nB\r\n", "B\r\na\r\n"},
      {"bytes from 0x80 after ASCII", "\xC3\xA9\r\nz\r\n~\r\n", "z\r\n~\r\n\xC3\xA9\r\n"},
      {"a prefix before the longer line", "abc\r\nab\r\n", "ab\r\nabc\r\n"},
      {"last line without line end", "b\r\na", "a\r\nb\r\n"},
      {"LF alone ends a line too", "b\na\n", "a\r\nb\r\n"},
      {"an empty line is a line", "b\r\n\r\n", "\r\nb\r\n"},
      {"record lines: a blank after the shared first field sorts first", "\"ab\",\"1\"\r\n\"ab c\",\"2\"\r\n",
       "\"ab c\",\"2\"\r\n\"ab\",\"1\"\r\n"},
      {"empty input", "", ""},
  };
  for (const case_& c : cases) {
    write_file("in.txt", c.input);
    sort_file("in.txt", "out.txt");
    EXPECT_EQ(read_file("out.txt"), c.output) << c.name;
  }
}

// Runs of 2000 lines merged 50 at a time: 100,001 lines need a second pass.
// Run files of an earlier sort go first; the sort's own go as they are merged.
TEST_F(sort_file_test, runs_and_passes_give_every_line_in_order) {
  write_file("file_s_77.txt", "left by an earlier sort\r\n");
  write_file("out.txt", "an old output that is replaced, not appended to\r\n");
  for (int lines : {2000, 2001, 18001, 100001}) {
    SCOPED_TRACE(lines);
    write_file("in.txt", numbered_lines(lines));
    sort_file("in.txt", "out.txt");
    EXPECT_EQ(read_file("out.txt"), sorted_lines(lines));
    EXPECT_EQ(sort_files_left(), std::vector<std::string>{});
  }
  EXPECT_TRUE(fs::exists("null.txt"));
  // Small runs and fan-in: several passes.
  the_run().limits.sort_run_lines = 3;
  the_run().limits.sort_fan_in = 2;
  write_file("in.txt", numbered_lines(100));
  sort_file("in.txt", "out.txt");
  EXPECT_EQ(read_file("out.txt"), sorted_lines(100));
}

// At most 51 files are open at once, 50 runs and the merge output, and the
// sort needs all 51: 200,001 lines (101 runs) go through under a limit of 51
// handles above those open before, but not under 50.
TEST_F(sort_file_test, a_sort_holds_at_most_fifty_one_files_open) {
  write_file("in.txt", numbered_lines(200001));
  const std::string sorted = sorted_lines(200001);
  // The door's handles kept for the whole run are opened first.
  EXPECT_EQ(disk::status("NOT_HERE.TXT").kind, entry_kind::missing);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  // Sorts with the limit of handles set so that exactly that many are free.
  auto sorts_with_handles = [&](rlim_t handles) {
    ::testing::internal::CaptureStdout();
    std::set<int> open;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      // Not the listing's own handle, closed by now.
      if (fs::read_symlink(entry.path(), error).string().find("/fd") == std::string::npos)
        open.insert(std::stoi(entry.path().filename().string()));
    }
    rlimit lowered = before;
    lowered.rlim_cur = 0;
    for (rlim_t free = 0; free < handles; ++lowered.rlim_cur)
      if (!open.contains(static_cast<int>(lowered.rlim_cur))) ++free;
    EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    bool ended = false;
    try {
      sort_file("in.txt", "out.txt");
    } catch (const disk_fault&) {
      ended = true;
    } catch (const run_ended&) {
      ended = true;
    }
    EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    ::testing::internal::GetCapturedStdout();
    return !ended && read_file("out.txt") == sorted;
  };
  EXPECT_FALSE(sorts_with_handles(50));
  EXPECT_TRUE(sorts_with_handles(51));
  EXPECT_EQ(sort_files_left(), std::vector<std::string>{});
}

TEST_F(sort_file_test, an_empty_input_name_ends_the_run_without_a_word) {
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(sort_file("", "out.txt"), run_ended);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(fs::exists("out.txt"));
}

TEST_F(sort_file_test, a_merge_out_of_byte_order_ends_the_run_with_sort_error) {
  record_writer merged;
  merged.open_for_output("sort_output.txt");
  checked_output output(merged);
  output.write_line("a");
  output.write_line("a");
  output.write_line("b");
  ::testing::internal::CaptureStdout();
  // The document base would be incomplete: the run ends as a failure.
  int status = 0;
  try {
    output.write_line("B");
  } catch (const run_ended& ended) {
    status = ended.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "sort error\n");
  EXPECT_EQ(output.lines(), 3u);
}

TEST_F(sort_file_test, a_merge_output_without_a_handle_ends_the_run_with_the_file_block) {
  fs::create_directory("sort_output.txt");
  write_file("in.txt", "b\r\na\r\n");
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(sort_file("in.txt", "out.txt"), run_ended);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "---------- sort error ----------\n"
            "number of files > file.max\n"
            "file.max =  1\n"
            "sort.input$ = in.txt\n"
            "sort.output$ = out.txt\n"
            "file.name.02$ = sort_output.txt\n"
            "file.num.02 =  0\n");
}

// A run that could not be written would lose its lines: the run ends on
// the fault, naming the file, instead of handing on a shorter file.
TEST_F(sort_file_test, a_run_that_cannot_be_written_ends_the_run) {
  fs::create_directory("file_s_1.txt");
  write_file("in.txt", numbered_lines(2001));
  try {
    sort_file("in.txt", "out.txt");
    ADD_FAILURE() << "the sort went on";
  } catch (const disk_fault& fault) {
    EXPECT_EQ(fault.message(), "cannot write file_s_1.txt: Is a directory");
  }
}

}  // namespace
}  // namespace docbase
