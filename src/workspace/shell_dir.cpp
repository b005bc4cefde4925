#include "workspace/shell_dir.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "ground/bytes.h"
#include "ground/disk.h"
#include "workspace/shell_names.h"

namespace docbase {

namespace {

struct dir_options {
  bool bare = false;
  bool recurse = false;
};

// The folder one dir argument lists and the pattern of the names it shows.
// folder_text is the folder as written, with a backslash at its end, or empty
// for the current folder; it starts every path that dir /b /s writes.
struct dir_target {
  std::string folder_text;
  std::string pattern;
  bool literal = false;
};

bool is_folder(std::string_view path) { return disk::status(path).kind == entry_kind::folder; }

std::optional<dir_target> target_of(const shell_context& context, const shell_word& word) {
  if (!context.confined(word.text)) return std::nullopt;
  split_path parts = split_last_name(word.text);
  bool names_pattern = !word.literal && has_wildcard(parts.name);
  if (!names_pattern && !parts.name.empty() && is_folder(word.text)) {
    std::string text = word.text;
    if (text == ".") text.clear();
    if (!text.empty() && text.back() != '\\' && text.back() != '/') text += '\\';
    return dir_target{text, "*", false};
  }
  if (!is_folder(parts.folder_text)) {
    context.fail("The system cannot find the path specified.");
    return std::nullopt;
  }
  if (parts.name.empty()) parts.name = "*";
  return dir_target{parts.folder_text, parts.name, word.literal};
}

// A pattern of names without a dot ("*.") lists the sub-folders: a file
// without an extension is not one of them.
bool name_matches(const dir_target& target, const folder_entry& entry) {
  if (target.literal) return equal_ignoring_case(target.pattern, entry.name);
  if (target.pattern == "*." && !entry.is_folder) return false;
  return wildcard_match(target.pattern, entry.name);
}

// Whether the long listing shows "." and "..": for a pattern of all names or
// of all names without an extension.
bool shows_dot_entries(const dir_target& target) {
  return !target.literal && (target.pattern == "*" || target.pattern == "*.*" || target.pattern == "*.");
}

void walk_bare(const shell_context& context, const dir_target& target, const std::string& folder_text,
               std::size_t& count) {
  folder_listing listing = read_folder(folder_text);
  for (const folder_entry& entry : listing.entries) {
    if (!name_matches(target, entry)) continue;
    context.out.write_line(in_folder(folder_text, entry.name));
    ++count;
  }
  for (const folder_entry& entry : listing.entries)
    if (entry.is_folder) walk_bare(context, target, in_folder(folder_text, entry.name) + '\\', count);
}

std::string with_thousands(std::uintmax_t value) {
  std::string digits = std::to_string(value);
  std::string result;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) result += ',';
    result += digits[i];
  }
  return result;
}

// The local time of one second, as "yyyy-mm-dd  hh:mm", kept for the next
// entry: the entries of a folder were mostly written within a few seconds of
// one another.
class stamp_cache {
 public:
  const std::string& stamp(std::time_t seconds) {
    if (!stamp_.empty() && seconds == seconds_) return stamp_;
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) local = std::tm{};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d  %H:%M", &local);
    seconds_ = seconds;
    stamp_ = text;
    return stamp_;
  }

 private:
  std::time_t seconds_ = 0;
  std::string stamp_;
};

struct dir_totals {
  std::size_t files = 0;
  std::size_t folders = 0;
  std::uintmax_t bytes = 0;
  bool headed = false;
  stamp_cache stamps;
};

// One line of the long listing: the entry's write time, <DIR> or its size,
// and its name.
std::string entry_line(std::string_view path, std::string_view name, bool folder, dir_totals& totals, dir_totals& all) {
  entry_status status = disk::status(path);
  std::string line = std::string(17, ' ');
  if (status.kind != entry_kind::missing) {
    // Whole seconds toward zero, also before 1970.
    std::time_t seconds = static_cast<std::time_t>(status.modified_seconds);
    if (seconds < 0 && status.modified_nanoseconds > 0) ++seconds;
    line = all.stamps.stamp(seconds);
  }
  if (folder) {
    line += "    <DIR>          ";
    ++totals.folders;
  } else {
    std::uintmax_t size = status.kind == entry_kind::file ? status.size : 0;
    char field[32];
    std::snprintf(field, sizeof field, "    %14s ", with_thousands(size).c_str());
    line += field;
    ++totals.files;
    totals.bytes += size;
  }
  line += name;
  return line;
}

std::string files_line(const dir_totals& totals) {
  char line[96];
  std::snprintf(line, sizeof line, "%16zu File(s) %14s bytes", totals.files, with_thousands(totals.bytes).c_str());
  return line;
}

std::string folders_line(const dir_totals& totals) {
  char line[48];
  std::snprintf(line, sizeof line, "%16zu Dir(s)", totals.folders);
  return line;
}

// The long listing of one folder: a heading with the folder as written (never
// its full path), one line per entry, and the counts. Returns the number of
// entries shown.
std::size_t list_long(const shell_context& context, const dir_target& target, const std::string& folder_text,
                      bool recurse, dir_totals& all) {
  folder_listing listing = read_folder(folder_text);
  dir_totals totals;
  std::vector<std::string> lines;
  if (shows_dot_entries(target)) {
    lines.push_back(entry_line(folder_text, ".", true, totals, all));
    lines.push_back(entry_line(folder_text, "..", true, totals, all));
  }
  std::size_t shown = 0;
  for (const folder_entry& entry : listing.entries) {
    if (!name_matches(target, entry)) continue;
    lines.push_back(entry_line(in_folder(folder_text, entry.name), entry.name, entry.is_folder, totals, all));
    ++shown;
  }
  if (shown > 0 || !recurse) {
    std::string shown_folder = folder_text.empty() ? "." : folder_text.substr(0, folder_text.size() - 1);
    if (all.headed) context.out.write_line("");
    all.headed = true;
    context.out.write_line(" Directory of " + shown_folder);
    context.out.write_line("");
    for (const std::string& line : lines) context.out.write_line(line);
    context.out.write_line(files_line(totals));
    if (!recurse) context.out.write_line(folders_line(totals));
  }
  all.files += totals.files;
  all.folders += totals.folders;
  all.bytes += totals.bytes;
  if (recurse)
    for (const folder_entry& entry : listing.entries)
      if (entry.is_folder) shown += list_long(context, target, in_folder(folder_text, entry.name) + '\\', true, all);
  return shown;
}

void list_target(const shell_context& context, const dir_target& target, const dir_options& options) {
  std::size_t count = 0;
  if (options.bare && options.recurse) {
    walk_bare(context, target, target.folder_text, count);
  } else if (options.bare) {
    for (const folder_entry& entry : read_folder(target.folder_text).entries) {
      if (!name_matches(target, entry)) continue;
      context.out.write_line(entry.name);
      ++count;
    }
  } else {
    dir_totals all;
    count = list_long(context, target, target.folder_text, options.recurse, all);
    if (options.recurse) {
      context.out.write_line("");
      context.out.write_line("     Total Files Listed:");
      context.out.write_line(files_line(all));
      context.out.write_line(folders_line(all));
    }
  }
  if (count == 0 && !(!options.bare && shows_dot_entries(target))) context.fail("File Not Found");
}

}  // namespace

void run_dir(const shell_context& context, const shell_words& arguments) {
  dir_options options;
  std::vector<shell_word> patterns;
  for (const shell_word& word : arguments) {
    if (!is_switch(word)) {
      patterns.push_back(word);
      continue;
    }
    std::string name = lower_ascii(word.text);
    if (name == "/b") {
      options.bare = true;
    } else if (name == "/s") {
      options.recurse = true;
    } else {
      context.fail("Invalid switch - \"" + word.text.substr(1) + "\".");
      return;
    }
  }
  if (patterns.empty()) patterns.push_back({"*", false, false});
  for (const shell_word& pattern : patterns) {
    std::optional<dir_target> target = target_of(context, pattern);
    if (target) list_target(context, *target, options);
  }
}

}  // namespace docbase
