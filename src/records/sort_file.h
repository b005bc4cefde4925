#pragma once
// The external merge sort of a file's lines in byte order, for the record
// files of the stages.

#include <cstdint>
#include <string>
#include <string_view>

#include "ground/record_file.h"

namespace docbase {

// Sorts the lines of input_name (each as read_line gives it) in byte order into
// output_name, every line followed by CR LF, duplicates kept: runs of
// sort_run_lines lines in the run files file_s_1.txt, file_s_2.txt ...,
// merged into sort_output.txt, which then takes the output's name. A merge
// takes one run fewer than sort_fan_in, for sort_output.txt is open beside
// it: at most sort_fan_in + 1 files are open at once. Ends the run at once
// when input_name is empty (without a word), when the merge output cannot be
// opened (the sort error block) and when the merged lines are out of byte
// order or fewer than the input's ("sort error").
void sort_file(std::string_view input_name, std::string_view output_name);

// Prints "sort error" and ends the run: lines lost or out of order on the way
// through a sort or the work files made from one.
[[noreturn]] void sort_error();

// The merge output of sort_file: writes the lines handed to it, each after
// checking that it is not below the line before in byte order; a line out of
// order ends the run with "sort error".
class checked_output {
 public:
  explicit checked_output(record_writer& file) : file_(file) {}
  void write_line(std::string_view line);
  std::uint64_t lines() const { return lines_; }

 private:
  record_writer& file_;
  std::string previous_;
  std::uint64_t lines_ = 0;
};

}  // namespace docbase
