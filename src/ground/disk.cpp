/*
 * The portable half of the disk door: it turns error numbers into fault messages, splits the
 * program's paths into names and refuses any that would leave the run folder, and keeps two
 * process-wide states, each behind its own mutex. One is the fault side: the test plan that
 * fault_due counts against, a fault kept from a destructor, and a flag raised when work on another
 * thread failed; check_faults throws whichever is pending. The other records the entries the run
 * made, by relative path, so made_entries can list them in an order that removes them.
 */
#include "ground/disk.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/disk_internal.h"

namespace docbase {

// The door's own negative numbers get their own texts; every other number goes to strerror.
std::string error_text(int error) {
  switch (error) {
    case disk::internal::not_regular: return "not a regular file";
    case disk::internal::not_followed: return "a symbolic link, which is not followed";
    case disk::internal::refused: return "outside the run folder";
    default: return std::strerror(error);
  }
}

// The base is built first, from the arguments before they are moved, so the message keeps the
// action and path.
disk_fault::disk_fault(std::string action_taken, std::string file_path, int error_number)
    : run_ended{1, "cannot " + action_taken + " " + file_path + ": " + error_text(error_number)},
      action(std::move(action_taken)),
      path(std::move(file_path)),
      error(error_number) {}

namespace disk {

namespace {

// The door is used from more than one thread at a time: each of these is
// taken under its lock.
struct fault_state {
  std::mutex lock;
  fault_plan plan;
  std::uint64_t counted = 0;
  std::optional<disk_fault> kept;
  std::atomic<bool> side_work_stopped = false;
};

fault_state& faults() {
  static fault_state state;
  return state;
}

// The entries the run made, by relative path; true for a folder.
struct made_entry_state {
  std::mutex lock;
  std::map<std::string, bool> entries;
};

made_entry_state& made() {
  static made_entry_state state;
  return state;
}

}  // namespace

// EACCES or EIO gives true; the numbers that mean there is no regular file to open give false.
bool is_read_error(int error) {
  return error != ENOENT && error != ENOTDIR && error != internal::not_regular && error != internal::not_followed &&
         error != internal::refused;
}

bool is_input(std::string_view path) {
  std::vector<std::string> names;
  // Only a direct entry counts: "TXT_IN\a.txt" is one, while "txt_in" alone or "txt_in\sub\a.txt"
  // is not.
  if (!internal::split_path(path, names) || names.size() != 2) return false;
  return lower_ascii(names[0]) == "txt_in";
}

bool within_tree(std::string_view path) {
  std::vector<std::string> names;
  return internal::split_path(path, names);
}

void plan_fault(const fault_plan& plan) {
  std::lock_guard<std::mutex> lock(faults().lock);
  faults().plan = plan;
  faults().counted = 0;
}

fault_plan parse_fault_plan(const char* text) {
  if (text == nullptr) return {};
  std::string_view value = text;
  std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view kind = value.substr(0, colon);
  // Digits are read up to the first other character, so "write:abc" gives 0, which fault_due never
  // reaches because it counts from 1.
  std::uint64_t at = std::strtoull(text + colon + 1, nullptr, 10);
  if (kind == "write") return {fault_kind::write, at, ENOSPC};
  if (kind == "read") return {fault_kind::read, at, EIO};
  if (kind == "create") return {fault_kind::create, at, ENOSPC};
  if (kind == "rename") return {fault_kind::rename, at, ENOSPC};
  return {};
}

void keep_fault(const disk_fault& fault) {
  std::lock_guard<std::mutex> lock(faults().lock);
  // Only the first fault is kept; later ones are dropped until check_faults throws it.
  if (!faults().kept) faults().kept = fault;
}

void check_faults() {
  if (stop_is_requested()) throw requested_stop();
  // The work beside this one failed and ends the run with its own fault.
  if (faults().side_work_stopped) throw run_stopped{1, "the work beside it failed"};
  std::lock_guard<std::mutex> lock(faults().lock);
  if (!faults().kept) return;
  disk_fault fault = *faults().kept;
  // Reset before the throw, so each kept fault is thrown once.
  faults().kept.reset();
  throw fault;
}

void stop_side_work(bool stop) { faults().side_work_stopped = stop; }

std::vector<std::string> made_entries() {
  std::lock_guard<std::mutex> lock(made().lock);
  std::vector<std::pair<std::size_t, std::string>> by_depth;
  for (const auto& [path, folder] : made().entries) {
    std::size_t depth = 0;
    for (char c : path) depth += c == '/';
    // A folder after the files in it, and after the folders below it.
    by_depth.emplace_back(2 * (64 - std::min<std::size_t>(depth, 63)) + (folder ? 1 : 0), path);
  }
  // The sort is stable, so equal keys keep the map's byte order of paths.
  std::stable_sort(by_depth.begin(), by_depth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> paths;
  for (auto& [order, path] : by_depth) paths.push_back(std::move(path));
  return paths;
}

void forget_made_entries() {
  std::lock_guard<std::mutex> lock(made().lock);
  made().entries.clear();
}

namespace internal {

bool split_path(std::string_view path, std::vector<std::string>& names) {
  names.clear();
  if (path.find('\0') != std::string_view::npos) return false;
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (!path.empty() && separator(path.front())) return false;
  if (path.size() >= 2 && path[1] == ':') return false;
  std::size_t start = 0;
  // The <= lets the last name be taken even without a separator after it; empty names from "//" or
  // a trailing slash are skipped, so "a\.\b//" gives a and b.
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !separator(path[end])) ++end;
    std::string_view name = path.substr(start, end - start);
    if (name == "..") return false;
    if (!name.empty() && name != ".") names.emplace_back(name);
    start = end + 1;
  }
  return true;
}

bool fault_due(fault_kind kind, int& error) {
  fault_state& state = faults();
  std::lock_guard<std::mutex> lock(state.lock);
  if (state.plan.kind != kind) return false;
  // Only operations of the planned kind are counted, so "write:3" fails the third write whatever
  // reads came between.
  if (++state.counted != state.plan.at) return false;
  error = state.plan.error;
  return true;
}

bool is_disk_error(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case not_regular:
    case not_followed:
    case refused: return false;
    default: return true;
  }
}

void note_made(const std::string& path, bool folder) {
  std::lock_guard<std::mutex> lock(made().lock);
  made().entries[path] = folder;
}

void note_gone(const std::string& path) {
  std::lock_guard<std::mutex> lock(made().lock);
  made().entries.erase(path);
}

void note_tree_gone(const std::string& folder) {
  std::lock_guard<std::mutex> lock(made().lock);
  auto& entries = made().entries;
  entries.erase(folder);
  const std::string prefix = folder + "/";
  // The map is ordered, so everything below the folder lies together from the prefix on; the added
  // "/" keeps a sibling such as "ab" when "a" goes.
  for (auto it = entries.lower_bound(prefix); it != entries.end() && it->first.starts_with(prefix);)
    it = entries.erase(it);
}

}  // namespace internal
}  // namespace disk
}  // namespace docbase
