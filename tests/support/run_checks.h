#pragma once
// What the whole-run tests of hostile folders and faulty disks share: a
// picture of a folder tree that reads nothing it should not (no FIFO opened,
// no link followed), runs under a time limit, and the two ways a run may end
// there: the document base made, or the disk fault framed and cleaned up.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace docbase::testing {

// Every entry below root by its relative path: a regular file by its bytes, a
// link by its target (never followed), a folder, a FIFO or another special
// file by its kind. A root that does not exist gives one entry, "missing".
using tree_picture = std::map<std::string, std::string>;

inline tree_picture picture_of(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  tree_picture picture;
  std::error_code error;
  fs::file_status root_status = fs::symlink_status(root, error);
  if (!fs::exists(root_status)) return {{"", "missing"}};
  if (!fs::is_directory(root_status)) return {{"", "not a folder"}};
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    std::string name = fs::relative(path, root).generic_string();
    fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status))
      picture[name] = "link to " + fs::read_symlink(path).string();
    else if (fs::is_regular_file(status))
      picture[name] = "file: " + read_file(path);
    else if (fs::is_directory(status))
      picture[name] = "folder";
    else if (fs::is_fifo(status))
      picture[name] = "fifo";
    else
      picture[name] = "special";
  }
  return picture;
}

// The names that differ between two pictures, one a line; "" when none do.
inline std::string differences(const tree_picture& before, const tree_picture& after) {
  std::string result;
  for (const auto& [name, what] : before) {
    auto found = after.find(name);
    if (found == after.end())
      result += "gone: " + name + "\n";
    else if (found->second != what)
      result += "changed: " + name + " (" + std::to_string(what.size()) + " -> " +
                std::to_string(found->second.size()) + " bytes of description)\n";
  }
  for (const auto& [name, what] : after)
    if (!before.count(name)) result += "new: " + name + "\n";
  return result;
}

// What an entry is, not following a link: a link's target, or the kind and
// identity (device and inode) of anything else; "missing" when there is none.
inline std::string identity_of(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return "missing";
  if (S_ISLNK(status.st_mode)) return "link to " + std::filesystem::read_symlink(path).string();
  return "mode " + std::to_string(status.st_mode & S_IFMT) + " inode " + std::to_string(status.st_dev) + ":" +
         std::to_string(status.st_ino);
}

// The names in the folder, sub-folders ending in "/" (a link never does).
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string() + (entry.is_directory() && !entry.is_symlink() ? "/" : ""));
  return names;
}

// No run may take long: each is stopped after 20 seconds, and one that had to
// be stopped fails the test.
inline program_result run_with_time_limit(const std::filesystem::path& folder, const std::string& keys,
                                          const std::string& environment = "") {
  // Builds with a sanitizer run many times slower: their test presets give
  // the limit in DOCBASE_TEST_SECONDS.
  const char* limit = std::getenv("DOCBASE_TEST_SECONDS");
  const std::string seconds = limit != nullptr ? limit : "20";
  program_result result = run_program(folder, keys, true, environment + " timeout " + seconds);
  if (result.status == 124) ADD_FAILURE() << "the run did not end within " << seconds << " seconds";
  return result;
}

// The keys of a whole run: "1" at the three start screens and at the page
// listing, an empty target address, any key at the results screen.
inline const std::string whole_run_keys = "1111\n1";

// The end of the output of a run that a disk fault ended: a blank line, the
// frame, the fault's line, the closing line and a blank line. The fault's
// line must match fault_line (a regular expression).
inline ::testing::AssertionResult ends_with_fault_frame(const std::string& out, const std::string& fault_line) {
  const std::regex frame("\n\n----------------------------\n(" + fault_line +
                         ")\nThe run has ended; the files it made are removed\\.\n\n$");
  std::smatch match;
  if (std::regex_search(out, match, frame)) return ::testing::AssertionSuccess() << match[1].str();
  std::string tail = out.size() > 600 ? out.substr(out.size() - 600) : out;
  return ::testing::AssertionFailure() << "the output does not end with the fault frame for /" << fault_line
                                       << "/; it ends:\n"
                                       << tail;
}

// A run ended by a disk fault leaves nothing of its own: the run folder holds
// txt_in, the executable and, at most, an empty htm_out, besides the entries
// named in kept (entries a test put there, which may stay as they were).
inline void expect_nothing_left(const std::filesystem::path& run_folder, const std::set<std::string>& kept = {}) {
  namespace fs = std::filesystem;
  std::set<std::string> expected = {"txt_in/", program_executable().filename().string()};
  for (const std::string& name : names_in(run_folder)) {
    if (name == "htm_out/") {
      EXPECT_TRUE(fs::is_empty(run_folder / "htm_out")) << "htm_out is left holding files";
      continue;
    }
    if (!expected.count(name) && !kept.count(name)) ADD_FAILURE() << "left behind in the run folder: " << name;
  }
  EXPECT_TRUE(fs::is_directory(run_folder / "txt_in"));
  EXPECT_TRUE(fs::exists(run_folder / program_executable().filename()));
}

// A page with its date and time lines blanked, for comparing two runs.
inline std::string without_date_and_time(const std::string& page) {
  static const std::regex stamp(R"((Date \(mm-dd-yy\) = |Time \(h:m:s\)    = )[^<\n]*)");
  return std::regex_replace(page, stamp, "$1");
}

}  // namespace docbase::testing
