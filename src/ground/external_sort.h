#pragma once
// The one external sort of the program: lines are gathered into runs of a
// bounded size, each run is sorted in memory and, when there is more than one,
// written to a run file; the runs are then merged, at most fan_in at a time.
// A full run is sorted and written on a second thread while the next one
// fills, so each of the two holds half of run_bytes. Memory stays bounded by
// the run size and one line per merged run, whatever the input; a line larger
// than a run is a run of its own.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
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
  // Waits for the run being written and removes the run files that are left.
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

  // The lines of a run and their entries.
  struct run_lines {
    std::string bytes;
    std::vector<entry> entries;
    std::string_view line_of(const entry& e) const { return std::string_view(bytes).substr(e.at, e.size); }
  };

  void sort_run(run_lines& run) const;
  // Hands the full run to the writing thread; the next run fills the room
  // of the one written before.
  void start_writing_run();
  // Waits for the run being written; its failure is thrown here.
  void wait_for_writer();
  std::uint64_t merge(const std::vector<std::string>& runs, bool with_memory,
                      const std::function<bool(std::string_view)>& emit);
  void remove_runs(const std::vector<std::string>& runs);

  sort_plan plan_;
  run_lines filling_;
  run_lines writing_;
  std::thread writer_;
  std::exception_ptr writer_failure_;
  std::vector<std::string> runs_;
  std::size_t runs_written_ = 0;
};

}  // namespace docbase
