#include "ground/external_sort.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "ground/bytes.h"
#include "ground/disk.h"
#include "ground/record_file.h"

namespace docbase {

namespace {

// Eight bytes of the line from first on as one number, in the line's order:
// zeros past its end, ASCII letters folded in the folded order.
std::uint64_t prefix_of(std::string_view line, std::size_t first, line_order order) {
  if (order == line_order::bytes && first + 8 <= line.size()) {
    unsigned char bytes[8];
    std::memcpy(bytes, line.data() + first, 8);
    std::uint64_t prefix = 0;
    for (unsigned char byte : bytes) prefix = (prefix << 8) | byte;
    return prefix;
  }
  std::uint64_t prefix = 0;
  for (std::size_t i = first; i < first + 8; ++i) {
    unsigned char byte = i < line.size() ? static_cast<unsigned char>(line[i]) : 0;
    if (order == line_order::folded && byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte + 32);
    prefix = (prefix << 8) | byte;
  }
  return prefix;
}

// A line with its first sixteen bytes held as numbers: most comparisons are
// decided by them.
struct keyed_line {
  std::uint64_t prefix = 0;
  std::uint64_t more = 0;
  std::string_view line;
};

bool before(const keyed_line& a, const keyed_line& b, line_order order) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  if (a.more != b.more) return a.more < b.more;
  if (order == line_order::folded) return folded_less(a.line, b.line);
  // The first sixteen bytes are equal where both lines have them.
  std::size_t same = std::min<std::size_t>({16, a.line.size(), b.line.size()});
  return a.line.substr(same) < b.line.substr(same);
}

constexpr std::size_t entry_cost = 4 * sizeof(std::uint64_t);

}  // namespace

external_sort::external_sort(sort_plan plan) : plan_(std::move(plan)) {
  if (plan_.fan_in < 2) plan_.fan_in = 2;
}

external_sort::~external_sort() {
  if (writer_.joinable()) writer_.join();
  remove_runs(runs_);
}

// A run holds half of its bytes in lines and half in their entries (a line
// of the word sort is about as long as its entry), both set aside at once, so
// that neither grows by copying (the memory is only taken as it is filled).
void external_sort::add(std::string_view line) {
  const std::size_t run_room = plan_.run_bytes / 2;
  const std::size_t line_room = std::max<std::size_t>(run_room / 3 * 2, 1);
  const std::size_t entry_room = std::max<std::size_t>(run_room / 3 / entry_cost, 1);
  std::string& bytes = filling_.bytes;
  std::vector<entry>& entries = filling_.entries;
  bool full = !entries.empty() && (bytes.size() + line.size() > line_room || entries.size() == entry_room ||
                                   (plan_.run_lines > 0 && entries.size() == plan_.run_lines));
  if (full) start_writing_run();
  if (entries.capacity() < entry_room) entries.reserve(entry_room);
  // A line larger than a run is a run of its own; the room it took is given
  // back with it.
  if (bytes.capacity() > line_room && bytes.empty()) std::string().swap(bytes);
  if (bytes.capacity() < std::max(line_room, bytes.size() + line.size()))
    bytes.reserve(std::max(line_room, bytes.size() + line.size()));
  entries.push_back({prefix_of(line, 0, plan_.order), prefix_of(line, 8, plan_.order), bytes.size(), line.size()});
  bytes.append(line);
}

void external_sort::sort_run(run_lines& run) const {
  const line_order order = plan_.order;
  std::sort(run.entries.begin(), run.entries.end(), [&run, order](const entry& a, const entry& b) {
    return before({a.prefix, a.more, run.line_of(a)}, {b.prefix, b.more, run.line_of(b)}, order);
  });
}

void external_sort::start_writing_run() {
  wait_for_writer();
  std::swap(filling_, writing_);
  filling_.bytes.clear();
  filling_.entries.clear();
  runs_.push_back(plan_.run_name(++runs_written_));
  writer_ = std::thread([this, name = runs_.back()] {
    try {
      sort_run(writing_);
      record_writer run;
      run.open_for_output(name);
      for (const entry& e : writing_.entries) run.write_line(writing_.line_of(e));
      run.close();
    } catch (...) {
      writer_failure_ = std::current_exception();
    }
  });
}

void external_sort::wait_for_writer() {
  if (writer_.joinable()) writer_.join();
  if (writer_failure_) std::rethrow_exception(std::exchange(writer_failure_, nullptr));
}

// Merges the run files and, with with_memory, the sorted lines in memory, as
// one stream to emit; of equal lines, the one from the earlier run first.
std::uint64_t external_sort::merge(const std::vector<std::string>& runs, bool with_memory,
                                   const std::function<bool(std::string_view)>& emit) {
  const std::size_t sources = runs.size() + (with_memory ? 1 : 0);
  std::vector<std::unique_ptr<record_reader>> readers;
  for (const std::string& run : runs) {
    readers.push_back(std::make_unique<record_reader>());
    readers.back()->open_for_reading(run);
  }
  std::vector<keyed_line> heads(sources);
  std::size_t memory_next = 0;
  const line_order order = plan_.order;
  auto advance = [&](std::size_t source) {
    std::string_view line;
    if (source < readers.size()) {
      if (readers[source]->at_end_of_file()) return false;
      line = readers[source]->read_line();
      heads[source] = {prefix_of(line, 0, order), prefix_of(line, 8, order), line};
      return true;
    }
    if (memory_next == filling_.entries.size()) return false;
    const entry& e = filling_.entries[memory_next++];
    heads[source] = {e.prefix, e.more, filling_.line_of(e)};
    return true;
  };
  auto first = [&](std::size_t a, std::size_t b) {
    if (before(heads[a], heads[b], order)) return true;
    if (before(heads[b], heads[a], order)) return false;
    return a < b;
  };
  std::vector<std::size_t> heap;
  for (std::size_t source = 0; source < sources; ++source)
    if (advance(source)) heap.push_back(source);
  auto sift_down = [&](std::size_t at) {
    const std::size_t moving = heap[at];
    while (true) {
      std::size_t child = 2 * at + 1;
      if (child >= heap.size()) break;
      if (child + 1 < heap.size() && first(heap[child + 1], heap[child])) ++child;
      if (!first(heap[child], moving)) break;
      heap[at] = heap[child];
      at = child;
    }
    heap[at] = moving;
  };
  for (std::size_t at = heap.size() / 2; at-- > 0;) sift_down(at);
  std::uint64_t emitted = 0;
  while (!heap.empty()) {
    std::size_t top = heap.front();
    if (!emit(heads[top].line)) break;
    ++emitted;
    if (!advance(top)) {
      heap.front() = heap.back();
      heap.pop_back();
      if (heap.empty()) break;
    }
    sift_down(0);
  }
  return emitted;
}

std::uint64_t external_sort::finish(const std::function<bool(std::string_view)>& emit) {
  wait_for_writer();
  writing_ = run_lines();
  sort_run(filling_);
  // Runs are merged into a new run at the end of the queue until the last
  // merge (with the lines in memory) can take them all: fan_in at a time, but
  // no more than that last merge needs, so that a few runs too many cost a
  // few runs' rewriting, not a whole pass.
  while (runs_.size() + (filling_.entries.empty() ? 0 : 1) > plan_.fan_in) {
    const std::size_t sources = runs_.size() + (filling_.entries.empty() ? 0 : 1);
    const auto merging = static_cast<std::ptrdiff_t>(std::min(plan_.fan_in, sources - plan_.fan_in + 1));
    std::vector<std::string> pass(runs_.begin(), runs_.begin() + merging);
    runs_.erase(runs_.begin(), runs_.begin() + merging);
    runs_.push_back(plan_.run_name(++runs_written_));
    {
      record_writer merged;
      merged.open_for_output(runs_.back());
      merge(pass, false, [&](std::string_view line) {
        merged.write_line(line);
        return true;
      });
      merged.close();
    }
    remove_runs(pass);
  }
  std::vector<std::string> last;
  last.swap(runs_);
  std::uint64_t emitted = merge(last, true, emit);
  remove_runs(last);
  filling_ = run_lines();
  return emitted;
}

void external_sort::remove_runs(const std::vector<std::string>& runs) {
  for (const std::string& run : runs) disk::remove(run);
}

}  // namespace docbase
