#include "ground/external_sort.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ground/bytes.h"
#include "ground/disk.h"
#include "support/temp_folder.h"

namespace docbase {
namespace {

namespace fs = std::filesystem;

class external_sort_test : public testing::temp_folder_test {};

// Lines of random bytes, with many shared beginnings so that the first
// sixteen bytes often tie, case forms, blanks, CRs and bytes from 0x80.
std::vector<std::string> random_lines(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  const std::string alphabet = "aAbBzZ _[~\"\r\x01\x7f\xc3\xa9";
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line = (random() % 3 == 0) ? "common prefix of sixteen bytes " : "";
    for (std::size_t length = random() % 24; length > 0; --length) line += alphabet[random() % alphabet.size()];
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> sorted_by(std::vector<std::string> lines, line_order order) {
  std::sort(lines.begin(), lines.end(), order == line_order::bytes ? byte_less : folded_less);
  return lines;
}

std::vector<std::string> names_here() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  return names;
}

TEST_F(external_sort_test, many_runs_in_several_passes_give_the_sort_in_memory) {
  for (line_order order : {line_order::bytes, line_order::folded}) {
    SCOPED_TRACE(order == line_order::bytes ? "bytes" : "folded");
    std::vector<std::string> lines = random_lines(20000, 7);
    // Runs of about 40 lines, merged four at a time: several passes.
    sort_plan plan{order, 2000, 0, 4, [](std::size_t run) { return "run_" + std::to_string(run) + ".txt"; }};
    external_sort sorter(plan);
    for (const std::string& line : lines) sorter.add(line);
    EXPECT_GT(sorter.runs_written(), 100u);
    std::vector<std::string> merged;
    EXPECT_EQ(sorter.finish([&](std::string_view line) {
      merged.emplace_back(line);
      return true;
    }),
              lines.size());
    EXPECT_EQ(merged, sorted_by(lines, order));
    EXPECT_EQ(names_here(), std::vector<std::string>{});
  }
}

// A line larger than a whole run is a run of its own.
TEST_F(external_sort_test, a_line_larger_than_a_run_is_sorted_too) {
  sort_plan plan{line_order::bytes, 64, 3, 2, [](std::size_t run) { return "run_" + std::to_string(run) + ".txt"; }};
  std::vector<std::string> lines = {"m", std::string(100000, 'z'), "a", std::string(5000, 'b'), "y", "c", "x"};
  external_sort sorter(plan);
  for (const std::string& line : lines) sorter.add(line);
  std::vector<std::string> merged;
  sorter.finish([&](std::string_view line) {
    merged.emplace_back(line);
    return true;
  });
  EXPECT_EQ(merged, sorted_by(lines, line_order::bytes));
  EXPECT_EQ(names_here(), std::vector<std::string>{});
}

// A sort given up half way leaves no run file behind.
TEST_F(external_sort_test, stopping_early_removes_the_runs) {
  sort_plan plan{line_order::bytes, 100, 0, 50, [](std::size_t run) { return "run_" + std::to_string(run) + ".txt"; }};
  {
    external_sort sorter(plan);
    for (const std::string& line : random_lines(200, 3)) sorter.add(line);
    EXPECT_GT(sorter.runs_written(), 1u);
    EXPECT_EQ(sorter.finish([](std::string_view) { return false; }), 0u);
  }
  {
    external_sort sorter(plan);
    for (const std::string& line : random_lines(200, 4)) sorter.add(line);
  }
  EXPECT_EQ(names_here(), std::vector<std::string>{});
}

// A run file that cannot be written (its writing goes on beside the filling
// of the next run) fails the sort where the lines are handed over, not later
// and not silently; no run file is left.
TEST_F(external_sort_test, a_run_that_cannot_be_written_fails_the_sort) {
  for (disk::fault_kind kind : {disk::fault_kind::create, disk::fault_kind::write}) {
    sort_plan plan{line_order::bytes, 600, 0, 50,
                   [](std::size_t run) { return "run_" + std::to_string(run) + ".txt"; }};
    bool failed = false;
    {
      external_sort sorter(plan);
      disk::plan_fault({kind, 2, ENOSPC});
      try {
        for (const std::string& line : random_lines(2000, 5)) sorter.add(line);
        sorter.finish([](std::string_view) { return true; });
      } catch (const disk_fault& fault) {
        failed = true;
        EXPECT_NE(fault.message().find("run_2.txt"), std::string::npos) << fault.message();
      }
      disk::plan_fault({});
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(names_here(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace docbase
