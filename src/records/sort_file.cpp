#include "records/sort_file.h"

#include <algorithm>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/disk.h"
#include "ground/external_sort.h"
#include "ground/run_ended.h"
#include "ground/run_values.h"
#include "workspace/shell.h"

namespace docbase {

namespace {

constexpr const char* merge_output = "sort_output.txt";

[[noreturn]] void no_handle_for_merge(std::size_t fan_in, std::string_view input_name, std::string_view output_name) {
  write_line("---------- sort error ----------");
  write_line("number of files > file.max");
  std::string line = "file.max = ";
  append_number(line, static_cast<long long>(fan_in));
  write_line(line);
  write_line("sort.input$ = " + std::string(input_name));
  write_line("sort.output$ = " + std::string(output_name));
  write_line("file.name.02$ = " + std::string(merge_output));
  line = "file.num.02 = ";
  append_number(line, 0);
  write_line(line);
  end_run(1);
}

}  // namespace

void sort_error() {
  write_line("sort error");
  end_run(1);
}

void checked_output::write_line(std::string_view line) {
  if (lines_ > 0 && byte_less(line, previous_)) sort_error();
  previous_.assign(line);
  file_.write_line(line);
  ++lines_;
}

void sort_file(std::string_view input_name, std::string_view output_name) {
  if (input_name.empty()) end_run();
  // Run files left by an earlier sort go first; the listing makes sure that
  // at least one file matches the pattern.
  run_shell("dir > file_s_01.txt");
  run_shell("del /q file_s_*.txt > null.txt");

  const run_limits& limits = the_run().limits;
  sort_plan plan;
  plan.order = line_order::bytes;
  plan.run_lines = limits.sort_run_lines;
  // The merge output is open beside every merge: a merge takes one run less
  // than the fan-in, so that no more than fan-in + 1 files are open at once.
  plan.fan_in = std::max<std::size_t>(limits.sort_fan_in - 1, 2);
  plan.run_name = [](std::size_t run) { return "file_s_" + std::to_string(run) + ".txt"; };
  external_sort sorter(plan);
  std::uint64_t input_lines = 0;
  {
    record_reader input;
    input.open_for_reading(input_name);
    while (!input.at_end_of_file()) {
      sorter.add(input.read_line());
      ++input_lines;
    }
  }

  record_writer merged;
  if (merged.open_if_possible(merge_output, disk::write_mode::anew) != 0) {
    std::size_t runs = std::max<std::size_t>(sorter.runs_written(), 1);
    no_handle_for_merge(std::min(runs, limits.sort_fan_in), input_name, output_name);
  }
  checked_output output(merged);
  sorter.finish([&](std::string_view line) {
    output.write_line(line);
    return true;
  });
  merged.close();
  if (output.lines() != input_lines) sort_error();
  if (int error = disk::rename(merge_output, output_name)) throw disk_fault{"rename", merge_output, error};
}

}  // namespace docbase
