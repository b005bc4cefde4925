// The door to the disk on POSIX systems: every path is walked from the run
// folder one name at a time with openat, no name of the way followed if it is
// a link, and every operation acts on a name within the folder it found.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ground/bytes.h"
#include "ground/disk.h"
#include "ground/disk_internal.h"

namespace docbase::disk {

using namespace internal;

// An open folder of the tree: the run folder itself (AT_FDCWD) or one below
// it, with its relative path of actual names joined by "/".
class folder {
 public:
  folder() = default;
  folder(int handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  ~folder() {
    if (handle_ >= 0) ::close(handle_);
  }
  folder(folder&& other) noexcept : handle_(std::exchange(other.handle_, AT_FDCWD)), path_(std::move(other.path_)) {}
  folder& operator=(folder&& other) noexcept {
    if (this != &other) {
      if (handle_ >= 0) ::close(handle_);
      handle_ = std::exchange(other.handle_, AT_FDCWD);
      path_ = std::move(other.path_);
    }
    return *this;
  }

  int handle() const { return handle_; }
  const std::string& path() const { return path_; }
  std::string path_of(const std::string& name) const { return path_.empty() ? name : path_ + "/" + name; }

 private:
  int handle_ = AT_FDCWD;
  std::string path_;
};

// An entry named by a path: the folder that holds it and its name there.
struct place {
  folder in;
  std::string name;
  std::string relative() const { return in.path_of(name); }
};

namespace {

bool stat_at(const folder& in, const std::string& name, struct stat& status) {
  return ::fstatat(in.handle(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool stat_folder(const folder& in, struct stat& status) {
  if (in.handle() == AT_FDCWD) return ::stat(".", &status) == 0;
  return ::fstat(in.handle(), &status) == 0;
}

entry_kind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return entry_kind::file;
  if (S_ISDIR(mode)) return entry_kind::folder;
  if (S_ISLNK(mode)) return entry_kind::link;
  return entry_kind::special;
}

// The names of one folder by their folded form, for the names that do not
// match exactly, so that a loop making thousands of files never reads the
// folder again per file. An index is trusted only while the folder is
// watched (inotify): every entry made, removed or renamed in it, by the door
// or by anyone else, comes back as an event, and the events are applied in
// order before an index is used, so a change within one tick of the clock is
// never missed. A folder that cannot be watched, or whose events were lost,
// is read again at its next use. The folder's modification time must also be
// the one the index was last right at: a change that raises no event (made
// from another machine on a network file system) is seen when the clock
// shows it.
struct name_index {
  // The names with one folded form: the least in byte order, and how many.
  struct names {
    std::string least;
    std::size_t count = 0;
  };
  int watch = -1;
  bool right = false;
  // The events applied for the folder, right or not, to tell whether the
  // folder changed while it was being read.
  std::uint64_t events = 0;
  timespec stamp{};
  std::unordered_map<std::string, names> by_folded_name;
};

struct folder_identity {
  dev_t device;
  ino_t inode;
  bool operator<(const folder_identity& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
};

// The door is used from more than one thread at a time: every operation on
// names (and the indexes and records of made entries behind them) is taken
// one at a time; the bytes of open files are read and written freely.
std::mutex& door_lock() {
  static std::mutex lock;
  return lock;
}

std::map<folder_identity, name_index>& indexes() {
  static std::map<folder_identity, name_index> all;
  return all;
}

// The watched folders by their watch.
std::map<int, folder_identity>& watched() {
  static std::map<int, folder_identity> all;
  return all;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

void add_name(name_index& index, const std::string& name) {
  name_index::names& slot = index.by_folded_name[lower_ascii(name)];
  // Of two names that differ only in case, the smaller in byte order wins, so
  // that the choice does not depend on the order of the folder.
  if (slot.count++ == 0 || name < slot.least) slot.least = name;
}

void remove_name(name_index& index, const std::string& name) {
  auto slot = index.by_folded_name.find(lower_ascii(name));
  if (slot == index.by_folded_name.end()) {
    index.right = false;
  } else if (slot->second.count == 1) {
    index.by_folded_name.erase(slot);
  } else if (slot->second.least == name) {
    // Which of the others is now the least is known only to the folder.
    index.right = false;
  } else {
    --slot->second.count;
  }
}

#ifdef __linux__
int watcher() {
  static int handle = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  return handle;
}

int watch_folder(const folder& in) {
  if (watcher() < 0) return -1;
  const std::string path = in.handle() == AT_FDCWD ? "." : "/proc/self/fd/" + std::to_string(in.handle());
  return ::inotify_add_watch(watcher(), path.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
}

void apply_event(const inotify_event& event) {
  if (event.mask & IN_Q_OVERFLOW) {
    for (auto& [identity, index] : indexes()) index.right = false;
    return;
  }
  auto watch = watched().find(event.wd);
  if (watch == watched().end()) return;
  auto found = indexes().find(watch->second);
  if (event.mask & IN_IGNORED) {
    // The folder is gone (or no longer watched): its identity may be reused.
    if (found != indexes().end() && found->second.watch == event.wd) indexes().erase(found);
    watched().erase(watch);
    return;
  }
  if (found == indexes().end()) return;
  name_index& index = found->second;
  ++index.events;
  if (!index.right || event.len == 0) return;
  const std::string name = event.name;
  if (event.mask & (IN_CREATE | IN_MOVED_TO)) add_name(index, name);
  if (event.mask & (IN_DELETE | IN_MOVED_FROM)) remove_name(index, name);
}

// Applies the events that have come since the last call.
void take_events() {
  if (watched().empty()) return;
  alignas(inotify_event) char buffer[16 * 1024];
  while (true) {
    ssize_t count = ::read(watcher(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    for (ssize_t at = 0; at < count;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      apply_event(*event);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}
#else
int watch_folder(const folder&) { return -1; }
void take_events() {}
#endif

// 0 or the error number.
int read_names(const folder& in, std::vector<listed_entry>& entries) {
  int handle = ::openat(in.handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return errno;
  DIR* listing = ::fdopendir(handle);
  if (listing == nullptr) {
    const int error = errno;
    ::close(handle);
    return error;
  }
  while (dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    entry_kind kind = entry_kind::missing;
    switch (entry->d_type) {
      case DT_REG: kind = entry_kind::file; break;
      case DT_DIR: kind = entry_kind::folder; break;
      case DT_LNK: kind = entry_kind::link; break;
      case DT_UNKNOWN: {
        struct stat status {};
        if (stat_at(in, name, status)) kind = kind_of(status.st_mode);
        break;
      }
      default: kind = entry_kind::special;
    }
    if (kind != entry_kind::missing) entries.push_back({std::move(name), kind});
  }
  ::closedir(listing);
  return 0;
}

name_index* fresh_index(const folder& in) {
  take_events();
  struct stat status {};
  if (!stat_folder(in, status)) return nullptr;
  const folder_identity identity{status.st_dev, status.st_ino};
  name_index* index = &indexes()[identity];
  if (index->right && same_time(index->stamp, status.st_mtim)) return index;
  if (index->watch < 0) {
    index->watch = watch_folder(in);
    if (index->watch >= 0) watched()[index->watch] = identity;
    // Events of before the reading say nothing about it.
    take_events();
    index = &indexes()[identity];
  }
  const std::uint64_t events = index->events;
  index->right = false;
  index->stamp = status.st_mtim;
  index->by_folded_name.clear();
  std::vector<listed_entry> entries;
  const bool read = read_names(in, entries) == 0;
  for (const listed_entry& entry : entries) add_name(*index, entry.name);
  // Right from now on only when the folder did not change while it was read.
  take_events();
  index = &indexes()[identity];
  index->right = read && index->watch >= 0 && index->events == events;
  return index;
}

// Marks the folder's index wrong when the folder's modification time moved
// without an event (a change no event reports), before the door changes the
// folder and sets the time of the index to the folder's new one.
void forget_stale_index(const folder& in) {
  take_events();
  struct stat status {};
  if (!stat_folder(in, status)) return;
  auto found = indexes().find({status.st_dev, status.st_ino});
  if (found != indexes().end() && !same_time(found->second.stamp, status.st_mtim)) found->second.right = false;
}

// After a change the door made in the folder: its event is applied, and the
// index is right at the folder's new modification time.
void note_changed(const folder& in) {
  take_events();
  struct stat status {};
  if (!stat_folder(in, status)) return;
  auto found = indexes().find({status.st_dev, status.st_ino});
  if (found != indexes().end() && found->second.right) found->second.stamp = status.st_mtim;
}

// The name of an entry of the folder that matches name: name itself when it
// exists, else an entry that differs from it only in case, else name.
std::string matching_name(const folder& in, const std::string& name) {
  struct stat status {};
  if (stat_at(in, name, status) || errno != ENOENT) return name;
  name_index* index = fresh_index(in);
  if (index == nullptr) return name;
  auto found = index->by_folded_name.find(lower_ascii(name));
  return found == index->by_folded_name.end() ? name : found->second.least;
}

// Goes from the folder into its sub-folder name, which must be a folder
// itself and not a link. 0 or the error number.
int enter(folder& at, const std::string& name) {
  std::string actual = matching_name(at, name);
  int handle = ::openat(at.handle(), actual.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return errno == ELOOP ? ENOTDIR : errno;
  at = folder(handle, at.path_of(actual));
  return 0;
}

// The folder that path names.
int open_folder(std::string_view path, folder& result) {
  std::vector<std::string> names;
  if (!split_path(path, names)) return refused;
  folder at;
  for (const std::string& name : names)
    if (int error = enter(at, name)) return error;
  result = std::move(at);
  return 0;
}

// The place path names; its name is matched to an existing entry. 0 or the
// error number (a path of no names is refused: it names the run folder).
int find_place(std::string_view path, place& result) {
  std::vector<std::string> names;
  if (!split_path(path, names) || names.empty()) return refused;
  folder at;
  for (std::size_t i = 0; i + 1 < names.size(); ++i)
    if (int error = enter(at, names[i])) return error;
  result.name = matching_name(at, names.back());
  result.in = std::move(at);
  return 0;
}

entry_status status_of(const struct stat& status) {
  entry_status result;
  result.kind = kind_of(status.st_mode);
  result.size = static_cast<std::uint64_t>(status.st_size);
  result.modified_seconds = status.st_mtim.tv_sec;
  result.modified_nanoseconds = status.st_mtim.tv_nsec;
  result.device = static_cast<std::uint64_t>(status.st_dev);
  result.inode = static_cast<std::uint64_t>(status.st_ino);
  result.links = static_cast<std::uint64_t>(status.st_nlink);
  return result;
}

// The texts of the run may be links to the user's files: txt_in, directly
// below the run folder.
bool is_input_folder(const folder& in) { return lower_ascii(in.path()) == "txt_in"; }

// Removes everything in the folder, going into no link; 0, or the error
// number of the first entry that could not be removed (the others are
// removed all the same).
int empty_folder(folder& in) {
  std::vector<listed_entry> entries;
  if (int error = read_names(in, entries)) return error;
  int first_error = 0;
  auto note = [&first_error](int error) {
    if (first_error == 0) first_error = error;
  };
  for (const listed_entry& entry : entries) {
    if (entry.kind == entry_kind::folder) {
      folder inner = std::move(in);
      folder below;
      {
        int handle = ::openat(inner.handle(), entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (handle >= 0) {
          below = folder(handle, inner.path_of(entry.name));
          note(empty_folder(below));
        } else {
          note(errno);
        }
      }
      in = std::move(inner);
      if (::unlinkat(in.handle(), entry.name.c_str(), AT_REMOVEDIR) != 0) note(errno);
    } else if (::unlinkat(in.handle(), entry.name.c_str(), 0) != 0) {
      note(errno);
    }
  }
  return first_error;
}

}  // namespace

entry_status status(std::string_view path) {
  std::lock_guard<std::mutex> lock(door_lock());
  std::vector<std::string> names;
  struct stat raw {};
  if (split_path(path, names) && names.empty()) return ::stat(".", &raw) == 0 ? status_of(raw) : entry_status{};
  place at;
  if (find_place(path, at) != 0 || !stat_at(at.in, at.name, raw)) return {};
  entry_status result = status_of(raw);
  result.name = at.name;
  return result;
}

int list(std::string_view path, std::vector<listed_entry>& entries) {
  std::lock_guard<std::mutex> lock(door_lock());
  entries.clear();
  folder at;
  if (int error = open_folder(path, at)) return error;
  return read_names(at, entries);
}

int make_folder(std::string_view path) {
  std::lock_guard<std::mutex> lock(door_lock());
  place at;
  if (int error = find_place(path, at)) return error;
  struct stat status {};
  if (stat_at(at.in, at.name, status)) return EEXIST;
  forget_stale_index(at.in);
  if (::mkdirat(at.in.handle(), at.name.c_str(), 0777) != 0) {
    int error = errno;
    if (is_disk_error(error) && error != EEXIST) throw disk_fault{"create folder", std::string(path), error};
    return error;
  }
  note_changed(at.in);
  note_made(at.relative(), true);
  return 0;
}

namespace {

// Removes the entry that path names: an empty folder when folder is set,
// else anything but a folder. 0 or the error number.
int remove_entry(std::string_view path, bool folder) {
  std::lock_guard<std::mutex> lock(door_lock());
  place at;
  if (int error = find_place(path, at)) return error;
  struct stat status {};
  if (!stat_at(at.in, at.name, status)) return ENOENT;
  if (S_ISDIR(status.st_mode) != folder) return folder ? ENOTDIR : EISDIR;
  forget_stale_index(at.in);
  if (::unlinkat(at.in.handle(), at.name.c_str(), folder ? AT_REMOVEDIR : 0) != 0) return errno;
  note_changed(at.in);
  if (folder)
    note_tree_gone(at.relative());
  else
    note_gone(at.relative());
  return 0;
}

}  // namespace

int remove_folder(std::string_view path) { return remove_entry(path, true); }

int remove(std::string_view path) { return remove_entry(path, false); }

int remove_tree(std::string_view path) {
  std::lock_guard<std::mutex> lock(door_lock());
  place at;
  if (find_place(path, at) != 0) return 0;
  struct stat status {};
  if (!stat_at(at.in, at.name, status) || !S_ISDIR(status.st_mode)) return 0;
  int handle = ::openat(at.in.handle(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return errno;
  folder inside(handle, at.relative());
  int error = empty_folder(inside);
  forget_stale_index(at.in);
  if (::unlinkat(at.in.handle(), at.name.c_str(), AT_REMOVEDIR) != 0 && error == 0) error = errno;
  note_changed(at.in);
  note_tree_gone(at.relative());
  return error;
}

namespace {

// The places of a regular file and of the new name it is to have, with the
// file's status; 0, or the error that stops the move or link.
int find_file_and_new_name(std::string_view from, std::string_view to, place& source, place& target,
                           struct stat& source_status) {
  if (int error = find_place(from, source)) return error;
  if (int error = find_place(to, target)) return error;
  if (!stat_at(source.in, source.name, source_status)) return ENOENT;
  return S_ISREG(source_status.st_mode) ? 0 : not_regular;
}

}  // namespace

int rename(std::string_view from, std::string_view to) {
  std::lock_guard<std::mutex> lock(door_lock());
  place source, target;
  struct stat source_status {
  }, target_status{};
  if (int error = find_file_and_new_name(from, to, source, target, source_status)) return error;
  const bool target_exists = stat_at(target.in, target.name, target_status);
  if (target_exists) {
    if (S_ISDIR(target_status.st_mode)) return EISDIR;
    // The same entry under another case of its name: the name as written.
    if (target_status.st_ino == source_status.st_ino && target_status.st_dev == source_status.st_dev &&
        source.relative() == target.relative()) {
      std::vector<std::string> names;
      split_path(to, names);
      target.name = names.back();
    }
  }
  int error = 0;
  if (fault_due(fault_kind::rename, error)) throw disk_fault{"rename", std::string(from), error};
  forget_stale_index(source.in);
  forget_stale_index(target.in);
  // A file that is replaced goes first: renaming over a file makes ext4 write
  // the moved file's bytes to disk at once.
  const bool replaces =
      target_exists && (target_status.st_ino != source_status.st_ino || target_status.st_dev != source_status.st_dev);
  if (replaces) ::unlinkat(target.in.handle(), target.name.c_str(), 0);
  if (::renameat(source.in.handle(), source.name.c_str(), target.in.handle(), target.name.c_str()) != 0) {
    error = errno;
    if (is_disk_error(error) && error != EXDEV && error != EACCES && error != EPERM && error != EBUSY)
      throw disk_fault{"rename", std::string(from), error};
    return error;
  }
  note_changed(source.in);
  note_changed(target.in);
  note_gone(source.relative());
  note_made(target.relative(), false);
  return 0;
}

int link(std::string_view from, std::string_view to) {
  std::lock_guard<std::mutex> lock(door_lock());
  place source, target;
  struct stat source_status {
  }, target_status{};
  if (int error = find_file_and_new_name(from, to, source, target, source_status)) return error;
  forget_stale_index(target.in);
  if (stat_at(target.in, target.name, target_status)) {
    if (S_ISDIR(target_status.st_mode)) return EISDIR;
    if (::unlinkat(target.in.handle(), target.name.c_str(), 0) != 0) return errno;
    note_changed(target.in);
  }
  if (::linkat(source.in.handle(), source.name.c_str(), target.in.handle(), target.name.c_str(), 0) != 0) {
    int error = errno;
    if (error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO)
      throw disk_fault{"write", std::string(to), error};
    return error;
  }
  note_changed(target.in);
  note_made(target.relative(), false);
  return 0;
}

std::string current_folder() {
  std::vector<char> path(PATH_MAX);
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return {};
    path.resize(path.size() * 2);
  }
  return path.data();
}

std::size_t longest_name() {
  long longest = ::pathconf(".", _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

reading_file::~reading_file() { close(); }

reading_file::reading_file(reading_file&& other) noexcept { *this = std::move(other); }

reading_file& reading_file::operator=(reading_file&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, -1);
    size_ = other.size_;
    path_ = std::move(other.path_);
  }
  return *this;
}

int reading_file::open(std::string_view path) {
  close();
  std::lock_guard<std::mutex> lock(door_lock());
  path_ = path;
  size_ = 0;
  place at;
  if (int error = find_place(path, at)) return error;
  return open_place(at);
}

int reading_file::open(std::string_view folder_path, std::string_view name) {
  close();
  std::lock_guard<std::mutex> lock(door_lock());
  path_ = std::string(folder_path) + (folder_path.empty() ? "" : "\\") + std::string(name);
  size_ = 0;
  place at;
  if (int error = open_folder(folder_path, at.in)) return error;
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return refused;
  at.name = name;
  return open_place(at);
}

namespace {

// Whether the entry at is a file that the door reads: 0 for a regular file or
// a link in txt_in to one (through_link then says which), else the reason.
int check_readable(const place& at, bool& through_link) {
  struct stat status {};
  if (!stat_at(at.in, at.name, status)) return errno;
  through_link = S_ISLNK(status.st_mode);
  if (through_link) {
    // A text of txt_in may be a link to a regular file; nothing else is read
    // through a link.
    if (!is_input_folder(at.in)) return not_followed;
    if (::fstatat(at.in.handle(), at.name.c_str(), &status, 0) != 0) return errno;
  }
  return S_ISREG(status.st_mode) ? 0 : not_regular;
}

}  // namespace

bool is_readable_file(std::string_view path) {
  std::lock_guard<std::mutex> lock(door_lock());
  place at;
  bool through_link = false;
  return find_place(path, at) == 0 && check_readable(at, through_link) == 0;
}

int reading_file::open_place(const place& at) {
  bool through_link = false;
  if (int error = check_readable(at, through_link)) return error;
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (!through_link) flags |= O_NOFOLLOW;
  int handle = ::openat(at.in.handle(), at.name.c_str(), flags);
  if (handle < 0) return errno;
  struct stat status {};
  if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(handle);
    return not_regular;
  }
  handle_ = handle;
  size_ = static_cast<std::uint64_t>(status.st_size);
  return 0;
}

void reading_file::close() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
}

long long reading_file::read(char* bytes, std::size_t size) {
  if (handle_ < 0) return 0;
  if (int error = 0; fault_due(fault_kind::read, error)) return -error;
  while (true) {
    ssize_t count = ::read(handle_, bytes, size);
    if (count >= 0) return count;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    return -errno;
  }
}

void reading_file::rewind() {
  if (handle_ >= 0) ::lseek(handle_, 0, SEEK_SET);
}

writing_file::~writing_file() {
  try {
    close();
  } catch (const disk_fault& fault) {
    keep_fault(fault);
  }
}

writing_file::writing_file(writing_file&& other) noexcept { *this = std::move(other); }

writing_file& writing_file::operator=(writing_file&& other) noexcept {
  if (this != &other) {
    try {
      close();
    } catch (const disk_fault& fault) {
      keep_fault(fault);
    }
    handle_ = std::exchange(other.handle_, -1);
    anew_ = other.anew_;
    finished_page_ = other.finished_page_;
    old_size_ = other.old_size_;
    written_ = other.written_;
    path_ = std::move(other.path_);
  }
  return *this;
}

int writing_file::open(std::string_view path, write_mode mode) {
  close();
  check_faults();
  path_ = path;
  anew_ = mode == write_mode::anew;
  finished_page_ = false;
  old_size_ = written_ = 0;
  std::lock_guard<std::mutex> lock(door_lock());
  place at;
  if (int error = find_place(path, at)) return error;
  const std::string& name = at.name;
  const int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (anew_ ? 0 : O_APPEND);
  auto fail = [&](int error) {
    if (is_disk_error(error)) throw disk_fault{"write", path_, error};
    return error;
  };
  forget_stale_index(at.in);
  for (int attempt = 0; attempt < 8; ++attempt) {
    struct stat status {};
    if (!stat_at(at.in, name, status)) {
      if (errno != ENOENT) return fail(errno);
      int error = 0;
      if (fault_due(fault_kind::create, error)) return fail(error);
      int handle = ::openat(at.in.handle(), name.c_str(), flags | O_CREAT | O_EXCL, 0666);
      if (handle < 0) {
        if (errno == EEXIST) continue;
        return fail(errno);
      }
      handle_ = handle;
      note_changed(at.in);
      note_made(at.relative(), false);
      return 0;
    }
    if (S_ISDIR(status.st_mode)) return fail(EISDIR);
    if (S_ISREG(status.st_mode) && status.st_nlink == 1) {
      int handle = ::openat(at.in.handle(), name.c_str(), flags);
      if (handle < 0) {
        if (errno == ENOENT || errno == ELOOP || errno == ENXIO) continue;
        return fail(errno);
      }
      struct stat opened {};
      if (::fstat(handle, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1) {
        handle_ = handle;
        old_size_ = anew_ ? static_cast<std::uint64_t>(opened.st_size) : 0;
        note_made(at.relative(), false);
        return 0;
      }
      ::close(handle);
    }
    // A link, a file with other names or a special file: the name is given a
    // new file instead of being written through.
    if (::unlinkat(at.in.handle(), name.c_str(), 0) != 0 && errno != ENOENT) return fail(errno);
    note_changed(at.in);
  }
  return fail(EBUSY);
}

void writing_file::write(const char* bytes, std::size_t size) {
  if (handle_ < 0) return;
  int error = 0;
  if (fault_due(fault_kind::write, error)) throw disk_fault{"write", path_, error};
  while (size > 0) {
    ssize_t count = ::write(handle_, bytes, size);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw disk_fault{"write", path_, errno};
    }
    bytes += count;
    size -= static_cast<std::size_t>(count);
    written_ += static_cast<std::uint64_t>(count);
  }
}

namespace {

// The finished pages handed to the disk. The first of them, up to a
// twentieth of the machine's memory, are left to the page cache: a small
// base costs no waiting for the disk. Beyond that
// each page's writing is started when it is closed, and when more than a few
// are on their way the oldest is waited for and its bytes are dropped from the
// memory cache (only bytes already on disk can be dropped), so that a large
// base streams to the disk instead of filling memory with bytes waiting for
// it. Linux only: elsewhere the pages are left to the system.
struct pages_on_their_way {
  std::mutex lock;
  std::uint64_t bytes_handed = 0;
  std::vector<int> handles;
};

pages_on_their_way& on_their_way() {
  static pages_on_their_way pages;
  return pages;
}

constexpr std::size_t most_pages_on_their_way = 8;

// A twentieth of the machine's memory unless set.
std::uint64_t& page_cache_room() {
  static std::uint64_t bytes = [] {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long page_size = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && page_size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size) / 20
                                      : std::uint64_t{1} << 30;
  }();
  return bytes;
}

void let_go(int handle) {
#ifdef __linux__
  ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  ::posix_fadvise(handle, 0, 0, POSIX_FADV_DONTNEED);
#endif
  ::close(handle);
}

void hand_to_disk(int file, std::uint64_t size) {
#ifdef __linux__
  int oldest = -1;
  {
    std::lock_guard<std::mutex> guard(on_their_way().lock);
    pages_on_their_way& pages = on_their_way();
    pages.bytes_handed += size;
    if (pages.bytes_handed <= page_cache_room()) return;
    int handle = ::dup(file);
    if (handle < 0) return;
    ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
    pages.handles.push_back(handle);
    if (pages.handles.size() > most_pages_on_their_way) {
      oldest = pages.handles.front();
      pages.handles.erase(pages.handles.begin());
    }
  }
  if (oldest >= 0) let_go(oldest);
#else
  (void)file;
  (void)size;
#endif
}

}  // namespace

std::uint64_t set_page_cache_room(std::uint64_t bytes) {
  std::lock_guard<std::mutex> guard(on_their_way().lock);
  return std::exchange(page_cache_room(), bytes);
}

void let_go_of_finished_pages() {
  std::vector<int> handles;
  {
    std::lock_guard<std::mutex> guard(on_their_way().lock);
    handles.swap(on_their_way().handles);
    on_their_way().bytes_handed = 0;
  }
  for (int handle : handles) let_go(handle);
}

void writing_file::close() {
  if (handle_ < 0) return;
  int handle = std::exchange(handle_, -1);
  int error = 0;
  if (anew_ && old_size_ > written_ && ::ftruncate(handle, static_cast<off_t>(written_)) != 0) error = errno;
  if (error == 0 && finished_page_) hand_to_disk(handle, written_);
  if (::close(handle) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) throw disk_fault{"write", path_, error};
}

int folder_lock::take(const std::string& path, bool wait) {
  release();
  const int handle = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return errno;
  int result;
  do {
    result = ::flock(handle, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (result != 0 && errno == EINTR && wait);
  if (result != 0) {
    const int error = errno == EAGAIN ? EWOULDBLOCK : errno;
    ::close(handle);
    return error;
  }
  handle_ = handle;
  return 0;
}

void folder_lock::release() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
}

}  // namespace docbase::disk

namespace docbase::disk::outside {

namespace {

int open_folder_of_system(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

entry_kind kind_of(const std::string& path, bool follow, int* error) {
  struct stat status {};
  const int result = follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
  if (error != nullptr) *error = result == 0 || errno == ENOENT ? 0 : errno;
  return result == 0 ? disk::kind_of(status.st_mode) : entry_kind::missing;
}

int list(const std::string& path, std::vector<listed_entry>& entries) {
  entries.clear();
  int handle = open_folder_of_system(path);
  if (handle < 0) return errno;
  folder at(handle, "");
  return read_names(at, entries);
}

std::string make_private_folder(const std::string& parent, const std::string& prefix, int& error) {
  std::string pattern = parent + "/" + prefix + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = errno;
    return {};
  }
  error = 0;
  return pattern;
}

int make_folder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }

int make_link(const std::string& target, const std::string& link) {
  return ::symlink(target.c_str(), link.c_str()) == 0 ? 0 : errno;
}

int rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int remove_tree(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISDIR(status.st_mode)) return ::unlink(path.c_str()) == 0 ? 0 : errno;
  int handle = open_folder_of_system(path);
  if (handle < 0) return errno;
  folder inside(handle, "");
  int error = empty_folder(inside);
  if (::rmdir(path.c_str()) != 0 && error == 0) error = errno;
  return error;
}

int make_file(const std::string& path) {
  const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (handle < 0) return errno;
  return ::close(handle) == 0 ? 0 : errno;
}

int exchange(const std::string& first, const std::string& second) {
#ifdef RENAME_EXCHANGE
  return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
#else
  (void)first;
  (void)second;
  return ENOSYS;
#endif
}

bool identity_of(const std::string& path, bool follow, identity& result) {
  struct stat status {};
  if ((follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) != 0) return false;
  result = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  return true;
}

std::vector<identity> folders_up_from(const std::string& folder_path) {
  std::vector<identity> chain;
  int handle = ::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  // A folder deeper than this is a loop of mounts; the walk stops there.
  constexpr std::size_t deepest = 4096;
  while (handle >= 0 && chain.size() < deepest) {
    struct stat status {};
    if (::fstat(handle, &status) != 0) break;
    const identity here{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    // The root is its own "..".
    if (!chain.empty() && chain.back() == here) break;
    chain.push_back(here);
    const int above = ::openat(handle, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(handle);
    handle = above;
  }
  if (handle >= 0) ::close(handle);
  return chain;
}

int enter(const std::string& folder_path) { return ::chdir(folder_path.c_str()) == 0 ? 0 : errno; }

std::string real_path(const std::string& path, int* error) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (error != nullptr) *error = resolved == nullptr ? errno : 0;
  if (resolved == nullptr) return {};
  std::string result = resolved;
  std::free(resolved);
  return result;
}

std::string link_target(const std::string& path) {
  std::string target(256, '\0');
  while (true) {
    const ssize_t count = ::readlink(path.c_str(), target.data(), target.size());
    if (count < 0) return {};
    if (static_cast<std::size_t>(count) < target.size()) {
      target.resize(static_cast<std::size_t>(count));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

tree_total measure(const std::string& folder_path, std::uint64_t over) {
  tree_total total;
  std::vector<listed_entry> entries;
  if (list(folder_path, entries) != 0) return total;
  auto add = [&total](const std::string& name, std::uint64_t bytes) {
    if (bytes < total.largest_bytes || (bytes == total.largest_bytes && !total.largest.empty())) return;
    total.largest = name;
    total.largest_bytes = bytes;
  };
  for (const listed_entry& entry : entries) {
    std::string path = folder_path + "/" + entry.name;
    struct stat status {};
    if (entry.kind == entry_kind::folder) {
      tree_total inner = measure(path, over);
      total.files += inner.files;
      total.bytes += inner.bytes;
      if (!inner.largest.empty()) add(entry.name + "/" + inner.largest, inner.largest_bytes);
      for (auto& [name, bytes] : inner.over) total.over.emplace_back(entry.name + "/" + name, bytes);
    } else if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      const auto bytes = static_cast<std::uint64_t>(status.st_size);
      ++total.files;
      total.bytes += bytes;
      add(entry.name, bytes);
      if (over > 0 && bytes > over) total.over.emplace_back(entry.name, bytes);
    }
  }
  return total;
}

}  // namespace docbase::disk::outside
