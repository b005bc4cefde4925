#pragma once
// The one external sort of the program: lines are gathered into runs of a
// bounded size, each run is sorted in memory and, when there is more than one,
// written to a run file; the runs are then merged, at most fan_in at a time.
// Memory stays bounded by the run size and one line per merged run, whatever
// the input; a line larger than a run is a run of its own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace docbase {

enum class line_order {
  // Bytes compared as unsigned values, a proper prefix first (byte_less).
  bytes,
  // ASCII letters folded to lower case first (folded_less).
  folded,
};

struct sort_plan {
  line_order order = line_order::bytes;
  // The bytes of lines (and their bookkeeping) held in memory per run.
  std::size_t run_bytes = std::size_t{32} << 20;
  // The most lines a run holds; 0 for no limit.
  std::size_t run_lines = 0;
  // The most runs merged at once (at least 2).
  std::size_t fan_in = 50;
  // The name of run file n (from 1), in the run folder.
  std::function<std::string(std::size_t)> run_name;
};

class external_sort {
 public:
  explicit external_sort(sort_plan plan);
  // Removes the run files that are left.
  ~external_sort();
  external_sort(const external_sort&) = delete;
  external_sort& operator=(const external_sort&) = delete;

  void add(std::string_view line);
  // Hands every line added to emit, in order, until emit returns false, and
  // removes the run files. Returns the number of lines handed on.
  std::uint64_t finish(const std::function<bool(std::string_view)>& emit);

  // The run files written so far.
  std::size_t runs_written() const { return runs_written_; }

 private:
  struct entry {
    std::uint64_t prefix;
    std::uint64_t more;
    std::size_t at;
    std::size_t size;
  };

  std::string_view line_of(const entry& e) const { return std::string_view(bytes_).substr(e.at, e.size); }
  void sort_run();
  void write_run();
  std::uint64_t merge(const std::vector<std::string>& runs, bool with_memory,
                      const std::function<bool(std::string_view)>& emit);
  void remove_runs(const std::vector<std::string>& runs);

  sort_plan plan_;
  std::string bytes_;
  std::vector<entry> entries_;
  std::vector<std::string> runs_;
  std::size_t runs_written_ = 0;
};

}  // namespace docbase
