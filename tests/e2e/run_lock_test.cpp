// The console program in one folder at a time: a second run started beside a
// working one touches nothing and says so; a run killed outright never blocks
// the next; an ending signal ends a run with 128 plus its number.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "support/run_program.h"
#include "support/spawned_program.h"
#include "support/temp_folder.h"

namespace docbase::testing {
namespace {

namespace fs = std::filesystem;

const std::string lock_message =
    "----------------------------\n"
    "Another run is working in this folder.\n"
    "\n";

// Every file of the folder with its bytes, the date and time lines of the
// pages made equal.
std::map<std::string, std::string> base_of(const fs::path& folder) {
  static const std::regex date(R"(Date \(mm-dd-yy\) = [0-9-]+)"), time(R"(Time \(h:m:s\)    = [0-9:]+)");
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string bytes = std::regex_replace(read_file(entry.path()), date, "DATE");
    files[entry.path().filename().string()] = std::regex_replace(bytes, time, "TIME");
  }
  return files;
}

class run_lock_test : public temp_folder_test {
 protected:
  // A run folder with the program and two texts.
  fs::path run_folder(const std::string& name) {
    const fs::path run = folder() / name;
    write_file(run / "txt_in/alpha.txt", "First text with some words.\nA second line.\n");
    write_file(run / "txt_in/beta.txt", "Other words, and some more words.\n");
    fs::copy_file(program_executable(), run / program_executable().filename());
    return run;
  }
  std::vector<std::string> program_in(const fs::path& run) {
    return {(run / program_executable().filename()).string()};
  }
};

// The first run waits at its first screen, holding the folder; the second
// touches nothing; the first then makes the same base as a lone run.
TEST_F(run_lock_test, a_second_run_in_the_same_folder_touches_nothing) {
  const fs::path run = run_folder("run");
  spawned_program first(run, program_in(run), spawned_program::input::keys);
  ASSERT_TRUE(wait_until([&] { return first.out().find("<2>") != std::string::npos; })) << first.out();

  const auto before = tree_picture(run);
  const program_result second = run_program(run, "1111\n1", false);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.out, lock_message);
  EXPECT_EQ(second.err, "");
  auto after = tree_picture(run);
  // The first run writes key.select.txt at every look for a key.
  after.erase("key.select.txt");
  auto expected = before;
  expected.erase("key.select.txt");
  EXPECT_EQ(after, expected);

  first.send_keys("1111\n1");
  first.close_keys();
  EXPECT_EQ(first.finish(), 0) << first.err();

  const fs::path lone = run_folder("lone");
  EXPECT_EQ(run_program(lone, "1111\n1", false).status, 0);
  EXPECT_EQ(base_of(run / "htm_out"), base_of(lone / "htm_out"));
}

// The lock goes with the process: after a run killed with kill -9, the next
// one proceeds.
TEST_F(run_lock_test, a_run_killed_outright_does_not_block_the_next) {
  const fs::path run = run_folder("run");
  {
    spawned_program killed(run, program_in(run), spawned_program::input::keys);
    ASSERT_TRUE(wait_until([&] { return killed.out().find("<2>") != std::string::npos; }));
    killed.signal(SIGKILL);
    EXPECT_EQ(killed.finish(), 128 + SIGKILL);
  }
  const program_result next = run_program(run, "1111\n1", false);
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.out.find("Another run"), std::string::npos);
  EXPECT_TRUE(fs::exists(run / "htm_out/files_list.htm"));
}

// SIGINT, SIGTERM, SIGHUP and SIGQUIT end a waiting run with 128 plus the
// signal's number, never with the status of a run that went well.
TEST_F(run_lock_test, an_ending_signal_ends_the_run_with_its_number) {
  const fs::path run = run_folder("run");
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(number);
    spawned_program waiting(run, program_in(run), spawned_program::input::keys);
    ASSERT_TRUE(wait_until([&] { return waiting.out().find("<2>") != std::string::npos; }));
    waiting.signal(number);
    EXPECT_EQ(waiting.finish(), 128 + number);
  }
}

}  // namespace
}  // namespace docbase::testing
