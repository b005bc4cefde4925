#pragma once
// The one door to the disk: the only code that asks the operating system for
// files and folders. Everything else names files by the program's own paths:
// relative to the run folder (the current folder), a backslash (or a slash)
// between names, each name matched to an existing entry without regard to
// ASCII letter case (a name without a match is taken as written).
//
// Confinement, whatever the folder holds:
// - A path that is absolute, starts with a drive letter, holds ".." or a NUL
//   byte is refused. Nothing outside the run folder's tree is reached.
// - No symbolic link below the run folder is followed: a link is an entry of
//   its own kind, never entered as a folder, removed as itself, and replaced
//   when written to. The one exception: a link in txt_in to a regular file can
//   be opened for reading, for the texts may be links to the user's files.
// - Only regular files are opened. A FIFO, device or socket reads as missing
//   and never blocks; written to, it is replaced by a new file.
// - A file is written in place only when it is a regular file with one name;
//   a link, a file with other names or a special file at the name is replaced
//   by a new file, so that no other file is ever written through it.
//
// Faults: a write, flush, close, rename or link that fails for want of space,
// quota or a writable disk, or with an I/O error, throws disk_fault, as does
// the creation of a file for such a reason. That is the end of the run. The
// door also keeps the names of the entries the run made, so that a run ended
// by a fault can give their space back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ground/run_ended.h"

namespace docbase {

// A failure of the disk that ends the run (status 1): the action ("write",
// "read"), the program's path of the file and the system's error number.
struct disk_fault : run_ended {
  disk_fault(std::string action, std::string path, int error);

  std::string action;
  std::string path;
  int error = 0;

  // "cannot write wrd_01.txt: No space left on device"
  std::string message() const { return reason; }
};

// The system's text for an error number.
std::string error_text(int error);

namespace disk {
// Whether an error of opening or reading a file says that it cannot be read
// (no permission, an I/O error) rather than that there is no file to read.
bool is_read_error(int error);
}  // namespace disk

enum class entry_kind { missing, file, folder, link, special };

// An entry as it stands (a link is not followed).
struct entry_status {
  entry_kind kind = entry_kind::missing;
  // The entry's name as it stands in its folder (the path's last name may
  // differ from it in letter case).
  std::string name;
  std::uint64_t size = 0;
  std::int64_t modified_seconds = 0;
  long modified_nanoseconds = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t links = 0;
};

struct listed_entry {
  std::string name;
  entry_kind kind = entry_kind::missing;
};

namespace disk {

// Where the door has found an entry (its own business).
struct place;

// False for a path that the door refuses: absolute, with a drive letter, a
// ".." name or a NUL byte.
bool within_tree(std::string_view path);

// The entry that path names; missing when there is none, when the path is
// refused or when a folder on the way is not a folder (a link is not one).
entry_status status(std::string_view path);

// Whether path names an entry of txt_in, the user's texts: the one folder
// whose links to regular files are read through, and whose files, when they
// cannot be read, are named and passed over rather than ending the run.
bool is_input(std::string_view path);

// Whether path names a file that reading_file opens: a regular file, or a
// link in txt_in to one. The file may still refuse to be read (no permission),
// which the opening then tells.
bool is_readable_file(std::string_view path);

// The entries of the folder that path names ("" or "." for the run folder),
// in no particular order, without "." and ".."; 0 or the error number
// (ENOTDIR when it is not a folder).
int list(std::string_view path, std::vector<listed_entry>& entries);

// Creates the folder; 0 or the error number (EEXIST when an entry of that
// name exists).
int make_folder(std::string_view path);
// Removes the folder when it is empty; 0 or the error number (ENOTDIR for
// anything but a folder, ENOTEMPTY).
int remove_folder(std::string_view path);
// Removes a file, link or special file (never a folder, never what a link
// points to); 0 or the error number.
int remove(std::string_view path);
// Removes the folder with everything in it, going into no link; a path that
// is not a folder is left alone. 0, or the error number of the first entry
// that could not be removed (the others are removed all the same).
int remove_tree(std::string_view path);
// Gives the regular file from the name to (in any folder of the tree); an
// entry at to that is not a folder is replaced. 0 or the error number.
int rename(std::string_view from, std::string_view to);
// Makes to another name of the regular file from; an entry at to is first
// removed. 0 or the error number (the caller then copies the bytes).
int link(std::string_view from, std::string_view to);

// The run folder's full path.
std::string current_folder();
// The longest name a folder of the run folder's file system takes.
std::size_t longest_name();

// A regular file opened for reading. A file that cannot be opened (missing,
// refused, not a regular file) is not open.
class reading_file {
 public:
  reading_file() = default;
  ~reading_file();
  reading_file(const reading_file&) = delete;
  reading_file& operator=(const reading_file&) = delete;
  reading_file(reading_file&& other) noexcept;
  reading_file& operator=(reading_file&& other) noexcept;

  // 0 or the error number (is_read_error tells whether it says that the file
  // cannot be read rather than that there is none).
  int open(std::string_view path);
  // The same for the entry of the folder whose name is exactly name (a name
  // that no path can spell, with a backslash in it, say).
  int open(std::string_view folder, std::string_view name);
  bool is_open() const { return handle_ >= 0; }
  void close();
  const std::string& path() const { return path_; }
  // The size of the file when it was opened.
  std::uint64_t size() const { return size_; }
  // Up to size bytes into bytes: the count read, 0 at the end of the file,
  // or minus the error number on a read error.
  long long read(char* bytes, std::size_t size);
  // Back to the first byte.
  void rewind();

 private:
  int open_place(const place& at);

  int handle_ = -1;
  std::uint64_t size_ = 0;
  std::string path_;
};

enum class write_mode {
  // The file gets exactly the bytes written: an existing file is written over
  // in place and cut to its new length when closed, which spares a file
  // system that hands freed blocks back to the device at once a discard per
  // rewrite.
  anew,
  // The bytes follow what the file holds.
  append,
};

// A regular file opened for writing, one name only (see above).
class writing_file {
 public:
  writing_file() = default;
  ~writing_file();
  writing_file(const writing_file&) = delete;
  writing_file& operator=(const writing_file&) = delete;
  writing_file(writing_file&& other) noexcept;
  writing_file& operator=(writing_file&& other) noexcept;

  // Opens or creates the file: 0, or the error number when path names no
  // place for a file (refused, a folder, a folder on the way missing or not a
  // folder); throws disk_fault when the disk refuses to make it.
  int open(std::string_view path, write_mode mode);
  bool is_open() const { return handle_ >= 0; }
  const std::string& path() const { return path_; }
  // Writes all the bytes; throws disk_fault when they cannot be written.
  void write(const char* bytes, std::size_t size);
  // The open file is a page of the finished document base: once closed, its
  // bytes go to the disk at once and then leave the memory cache, so that a
  // large base streams to the disk instead of filling memory with bytes that
  // wait for it (which slows every later write). See let_go_of_finished_pages.
  void mark_finished_page() { finished_page_ = true; }
  // Cuts off what is left of the old content and closes; throws disk_fault
  // when that fails.
  void close();

 private:
  int handle_ = -1;
  bool anew_ = false;
  bool finished_page_ = false;
  std::uint64_t old_size_ = 0;
  std::uint64_t written_ = 0;
  std::string path_;
};

// Waits until the finished pages handed to the disk are written, and lets go
// of them. The door keeps the last few of them open until then; a run calls
// it when its pages are written, and before it removes what it made.
void let_go_of_finished_pages();
// The bytes of finished pages left to the memory cache before the door hands
// them to the disk: a twentieth of the machine's memory unless set (tests set
// 0).
// Returns the room set before.
std::uint64_t set_page_cache_room(std::uint64_t bytes);

// A fault a test makes the door give: the n-th operation of its kind (from 1,
// counted from the moment it is set) fails with the error number.
enum class fault_kind { none, write, read, create, rename };
struct fault_plan {
  fault_kind kind = fault_kind::none;
  std::uint64_t at = 0;
  int error = 0;
};
void plan_fault(const fault_plan& plan);
// The plan that a text such as "write:50" names: the 50th write fails with
// "No space left on device" ("read:N" with an I/O error, "create:N" and
// "rename:N" with no space); no fault for a null or other text.
fault_plan parse_fault_plan(const char* text);

// A fault that a destructor met while closing a file, kept to be thrown by
// the next call of check_faults (destructors must not throw).
void keep_fault(const disk_fault& fault);
// Throws the fault kept by keep_fault, if any, and run_stopped when the run
// was asked to stop (stop_is_requested) or the work beside it stopped;
// every opening of a file calls it.
void check_faults();
// Work done on another thread beside this one failed: stop this one too (at
// its next opening of a file), or, with false, go on again.
void stop_side_work(bool stop);

// A lock on a folder, held until it is released or the process ends: the
// system drops it then, so that a run that was killed never blocks the next.
class folder_lock {
 public:
  folder_lock() = default;
  ~folder_lock() { release(); }
  folder_lock(const folder_lock&) = delete;
  folder_lock& operator=(const folder_lock&) = delete;

  // Takes the lock on the folder at path, a path of the system ("." is the
  // run folder). With wait, waits while another process holds it; without,
  // gives EWOULDBLOCK at once. 0 or the error number.
  int take(const std::string& path, bool wait);
  void release();

 private:
  int handle_ = -1;
};

// The front door's own business: the folders the user names, outside any run
// folder, by paths of this system (absolute, or from the folder the front door
// was started in). The stages never use these.
namespace outside {
// The kind of the entry; with follow, that of what a link leads to. A path
// that cannot be looked at is missing, with the error number in error.
entry_kind kind_of(const std::string& path, bool follow, int* error = nullptr);
// The entries of the folder; 0 or the error number.
int list(const std::string& folder, std::vector<listed_entry>& entries);
// A new folder in parent whose name begins with prefix, made for this process
// alone: its path, or "" with the error number in error.
std::string make_private_folder(const std::string& parent, const std::string& prefix, int& error);
int make_folder(const std::string& path);
// A symbolic link at link that leads to target.
int make_link(const std::string& target, const std::string& link);
int rename(const std::string& from, const std::string& to);
// Removes the folder and all it holds, going into no link; 0, or the error
// number of the first entry that could not be removed.
int remove_tree(const std::string& path);
// Makes the folder the run folder (the current folder).
int enter(const std::string& folder);
// The absolute path of an existing entry, with every link, "." and ".."
// resolved; "" when there is none, with the error number in error.
std::string real_path(const std::string& path, int* error = nullptr);
// What the symbolic link at path leads to, as written in the link; "" when
// path is no link.
std::string link_target(const std::string& path);
// Makes an empty file; 0 or the error number (EEXIST when there is an entry).
int make_file(const std::string& path);
// Swaps the two entries in one step; 0 or the error number (EINVAL or ENOSYS
// where the file system cannot).
int exchange(const std::string& first, const std::string& second);

// Where an entry lies: its device and inode. Every name of one folder (a link
// to it, a bind mount of it) gives the same identity.
struct identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const identity&) const = default;
};
// The identity of the entry, with follow that of what a link leads to; false
// when there is none.
bool identity_of(const std::string& path, bool follow, identity& result);
// The folder (a link followed) and every folder above it up to the root, each
// reached from the one below by "..", so that a folder is found whatever name
// or mount it was reached through; empty when the folder cannot be reached.
std::vector<identity> folders_up_from(const std::string& folder);

// The files below the folder and their bytes; the largest file (its path from
// the folder) and every file of more than over bytes (with over not 0).
struct tree_total {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  std::string largest;
  std::uint64_t largest_bytes = 0;
  std::vector<std::pair<std::string, std::uint64_t>> over;
};
tree_total measure(const std::string& folder, std::uint64_t over = 0);
}  // namespace outside

// The paths of the files and folders this run made that are still there,
// files before the folders that hold them.
std::vector<std::string> made_entries();
// Forgets the entries made so far (a new run begins).
void forget_made_entries();

}  // namespace disk
}  // namespace docbase
