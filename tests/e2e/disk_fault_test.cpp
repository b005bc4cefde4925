// Whole runs that meet a faulty disk: a planned fault at points spread over
// the whole run (DOCBASE_DISK_FAULT), and a real disk that fills up. Each run
// either ends with the fault framed, status 1 and nothing of its own left, or
// (once the fault point lies past the run's last operation of that kind) ends
// normally with the same document base as a run without a fault.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <regex>
#include <string>

#include "support/run_checks.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace docbase::testing {
namespace {

namespace fs = std::filesystem;

class disk_fault_test : public temp_folder_test {
 protected:
  void SetUp() override {
    temp_folder_test::SetUp();
    fs::create_directory(run_folder());
  }

  fs::path run_folder() const { return folder() / "run"; }

  void write_small_texts() {
    write_file(run_folder() / "txt_in" / "alpha.txt", "zebrafish quokka narwhal\nsecond line of alpha\n");
    write_file(run_folder() / "txt_in" / "beta.txt", "pangolin axolotl\n");
  }

  // Clears everything but txt_in for the next run.
  void clear_run_folder() {
    for (const auto& entry : fs::directory_iterator(run_folder()))
      if (entry.path().filename() != "txt_in") fs::remove_all(entry.path());
  }

  // The document base in htm_out, its date and time lines blanked.
  std::map<std::string, std::string> document_base() const {
    std::map<std::string, std::string> pages;
    if (!fs::is_directory(run_folder() / "htm_out")) return pages;
    for (const auto& entry : fs::directory_iterator(run_folder() / "htm_out"))
      pages[entry.path().filename().string()] = without_date_and_time(read_file(entry.path()));
    return pages;
  }
};

// The lines of text that begin with start.
std::string lines_beginning_with(const std::string& text, const std::string& start_of_line) {
  std::string lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.starts_with(start_of_line)) lines += line + "\n";
    start = end + 1;
  }
  return lines;
}

struct fault_case {
  std::string kind;        // as DOCBASE_DISK_FAULT names it
  std::string fault_line;  // the line the fault frame must hold, a regular expression
};

void PrintTo(const fault_case& c, std::ostream* out) { *out << c.kind << " faults"; }

class planned_fault_test : public disk_fault_test, public ::testing::WithParamInterface<fault_case> {};

// Faults at the 1st, 8th, 15th ... operation of the kind, until three runs in
// a row end normally: every run that meets its fault ends framed and leaves
// nothing of its own, every run that does not makes the document base of a
// run without a fault.
TEST_P(planned_fault_test, ends_the_run_framed_and_leaves_nothing_or_is_not_met) {
  const fault_case& c = GetParam();
  write_small_texts();
  const tree_picture texts = picture_of(run_folder() / "txt_in");

  program_result clean = run_with_time_limit(run_folder(), whole_run_keys);
  ASSERT_EQ(clean.status, 0) << clean.out;
  ASSERT_NE(clean.out.find("Indexing is done."), std::string::npos);
  const std::map<std::string, std::string> expected_base = document_base();
  ASSERT_FALSE(expected_base.empty());

  int normal_in_a_row = 0;
  int faults_met = 0;
  for (int at = 1; normal_in_a_row < 3; at += 7) {
    ASSERT_LT(at, 3000) << "runs still meet " << c.kind << " faults this late";
    clear_run_folder();
    const std::string plan = c.kind + ":" + std::to_string(at);
    SCOPED_TRACE("DOCBASE_DISK_FAULT=" + plan);
    program_result result = run_with_time_limit(run_folder(), whole_run_keys, "DOCBASE_DISK_FAULT=" + plan);
    EXPECT_EQ(differences(texts, picture_of(run_folder() / "txt_in")), "") << "txt_in was changed";

    const bool done = result.out.find("Indexing is done.") != std::string::npos;
    // A text of txt_in that cannot be read is named with the reason and reads
    // as empty; the run goes on to its normal end without that text's words.
    if (result.err.find("cannot read txt_in\\") != std::string::npos) {
      EXPECT_EQ(c.kind, "read");
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(done);
      EXPECT_TRUE(std::regex_search(result.err, std::regex("(^|\n)cannot read txt_in\\\\(alpha|beta)\\.txt: "
                                                           "Input/output error\n")))
          << result.err;
      continue;
    }
    if (result.status == 0 && done) {
      ++normal_in_a_row;
      EXPECT_EQ(names_in(run_folder()),
                (std::set<std::string>{"htm_out/", "txt_in/", program_executable().filename().string()}));
      const std::map<std::string, std::string> base = document_base();
      std::string unlike;
      for (const auto& [name, page] : expected_base) {
        auto found = base.find(name);
        if (found == base.end())
          unlike += " " + name + " (missing)";
        else if (found->second != page)
          unlike += " " + name;
      }
      for (const auto& [name, page] : base)
        if (!expected_base.count(name)) unlike += " " + name + " (new)";
      EXPECT_EQ(unlike, "") << "the run ended as if it met no fault, but its document base differs from that of a "
                               "run without a fault; its lines about faults:\n"
                            << lines_beginning_with(result.out + result.err, "cannot ");
      continue;
    }
    normal_in_a_row = 0;
    ++faults_met;
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(done);
    EXPECT_TRUE(ends_with_fault_frame(result.out, c.fault_line));
    expect_nothing_left(run_folder());
  }
  EXPECT_GT(faults_met, 0) << "no run met a planned " << c.kind << " fault";
}

INSTANTIATE_TEST_SUITE_P(kinds, planned_fault_test,
                         ::testing::Values(fault_case{"write", "cannot write [^\n]+: No space left on device"},
                                           fault_case{"read", "cannot read [^\n]+: Input/output error"},
                                           fault_case{"create", "cannot write [^\n]+: No space left on device"},
                                           fault_case{"rename", "cannot rename [^\n]+: No space left on device"}),
                         [](const ::testing::TestParamInfo<fault_case>& info) { return info.param.kind; });

// A real disk that fills up: a small tmpfs as the run folder, texts whose
// document base is larger than the room left.
class full_disk_test : public disk_fault_test {
 protected:
  void TearDown() override {
    if (mounted_) ::umount2(run_folder().c_str(), MNT_DETACH);
    disk_fault_test::TearDown();
  }

  static std::uint64_t used_bytes(const fs::path& path) {
    struct statvfs status {};
    if (::statvfs(path.c_str(), &status) != 0) return 0;
    return static_cast<std::uint64_t>(status.f_blocks - status.f_bfree) * status.f_frsize;
  }

  bool mounted_ = false;
};

TEST_F(full_disk_test, ends_the_run_framed_and_gives_the_space_back) {
  // Room for the executable and the texts, and one megabyte more.
  const std::uint64_t executable = fs::file_size(program_executable());
  const std::uint64_t size_kb = (executable >> 10) + 1024 + 256;
  const std::string options = "size=" + std::to_string(size_kb) + "k";
  if (::mount("tmpfs", run_folder().c_str(), "tmpfs", 0, options.c_str()) != 0)
    GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
  mounted_ = true;

  // Two texts of 3000 different words each: tens of kilobytes that make a
  // document base of megabytes.
  std::mt19937 random(7);
  for (const char* name : {"alpha.txt", "beta.txt"}) {
    std::string text;
    for (int word = 1; word <= 3000; ++word) {
      for (std::size_t n = 4 + random() % 6; n > 0; --n) text += static_cast<char>('a' + random() % 26);
      text += word % 10 == 0 ? '\n' : ' ';
    }
    write_file(run_folder() / "txt_in" / name, text);
  }
  const tree_picture texts = picture_of(run_folder() / "txt_in");
  fs::copy_file(program_executable(), run_folder() / program_executable().filename());
  const std::uint64_t used_before = used_bytes(run_folder());

  program_result result = run_with_time_limit(run_folder(), whole_run_keys);

  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out.find("Indexing is done."), std::string::npos);
  EXPECT_TRUE(ends_with_fault_frame(result.out, "cannot write [^\n]+: No space left on device"));
  expect_nothing_left(run_folder());
  EXPECT_EQ(differences(texts, picture_of(run_folder() / "txt_in")), "") << "txt_in was changed";
  // The files the run made are gone, and their space with them.
  EXPECT_LE(used_bytes(run_folder()), used_before + 16 * 1024);
}

}  // namespace
}  // namespace docbase::testing
