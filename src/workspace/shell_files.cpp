#include "workspace/shell_files.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/disk.h"
#include "workspace/shell_names.h"

namespace docbase {

namespace {

constexpr std::string_view path_not_found = "The system cannot find the path specified.";
constexpr std::string_view file_not_found = "The system cannot find the file specified.";
constexpr std::string_view syntax_error = "The syntax of the command is incorrect.";

bool ends_with_separator(std::string_view text) { return !text.empty() && (text.back() == '\\' || text.back() == '/'); }

entry_kind kind_of(std::string_view path) { return disk::status(path).kind; }
bool is_folder(std::string_view path) { return kind_of(path) == entry_kind::folder; }
// What a command sees: a file, a link (a file to every command) or a folder.
bool is_visible(std::string_view path) {
  entry_kind kind = kind_of(path);
  return kind == entry_kind::file || kind == entry_kind::link || kind == entry_kind::folder;
}

// Whether two paths name one file (under one name or two).
bool same_file(std::string_view a, std::string_view b) {
  entry_status x = disk::status(a), y = disk::status(b);
  return x.kind != entry_kind::missing && y.kind != entry_kind::missing && x.device == y.device && x.inode == y.inode;
}

// Whether two paths are one name: the same names, letter case aside.
bool same_name(std::string_view a, std::string_view b) {
  auto names = [](std::string_view path) {
    std::string folded;
    for (char c : lower_ascii(path)) folded += c == '/' ? '\\' : c;
    std::string joined;
    std::size_t start = 0;
    while (start <= folded.size()) {
      std::size_t end = folded.find('\\', start);
      if (end == std::string::npos) end = folded.size();
      std::string name = folded.substr(start, end - start);
      if (!name.empty() && name != ".") joined += name + '\\';
      start = end + 1;
    }
    return joined;
  };
  return names(a) == names(b);
}

// The words that are not switches; false (after the message) when a switch is
// not among the allowed ones.
bool take_arguments(const shell_context& context, const shell_words& arguments,
                    std::initializer_list<std::string_view> allowed, shell_words& names) {
  for (const shell_word& word : arguments) {
    if (!is_switch(word)) {
      names.push_back(word);
      continue;
    }
    std::string name = lower_ascii(word.text);
    bool known = false;
    for (std::string_view switch_name : allowed) known = known || name == switch_name;
    if (!known) {
      context.fail("Invalid switch - " + word.text);
      return false;
    }
  }
  return true;
}

// Gives target the bytes of source (after its own with append). A source
// that cannot be read is named with the reason; a target that cannot be made
// gets "Access is denied.".
bool copy_bytes(const shell_context& context, std::string_view source, std::string_view target, bool append) {
  disk::reading_file in;
  copy_outcome outcome;
  if (int error = in.open(source)) {
    outcome.source_failed = true;
    outcome.error = error;
  } else {
    outcome = copy_file(in, target, append);
  }
  if (outcome.copied) return true;
  if (outcome.source_failed && disk::is_read_error(outcome.error)) {
    // A text of the user that cannot be read is named, and reads as empty; a
    // file of the run's own that cannot be read is a fault of the disk.
    disk_fault fault{"read", std::string(source), outcome.error};
    if (!disk::is_input(source)) throw fault;
    context.out.flush_console();
    notice(fault.message(), true);
    disk::writing_file empty;
    if (!append && empty.open(target, disk::write_mode::anew) == 0) {
      empty.close();
      return true;
    }
  } else {
    context.fail(outcome.source_failed && outcome.error == ENOENT ? file_not_found : "Access is denied.");
  }
  return false;
}

// Gives target the bytes of source by the context's method; where the file
// system cannot link or rename, by copying them.
bool transfer(const shell_context& context, std::string_view source, std::string_view target) {
  if (context.method == copy_method::links && disk::link(source, target) == 0) return true;
  if (context.method == copy_method::moves && disk::rename(source, target) == 0) return true;
  return copy_bytes(context, source, target, false);
}

struct source_file {
  std::string path;
  std::string name;
};

void write_copied(const shell_context& context, std::size_t count) {
  char line[48];
  std::snprintf(line, sizeof line, "%9zu file(s) copied.", count);
  context.out.write_line(line);
}

// The folder names of md and rd: at least one, none outside the current
// folder's tree. False, with the message given, otherwise.
bool take_folder_names(const shell_context& context, const shell_words& arguments, shell_words& names) {
  if (!take_arguments(context, arguments, {}, names)) return false;
  if (names.empty()) {
    context.fail(syntax_error);
    return false;
  }
  for (const shell_word& name : names)
    if (!context.confined(name.text)) return false;
  return true;
}

}  // namespace

copy_outcome copy_file(disk::reading_file& source, std::string_view target, bool append) {
  disk::writing_file out;
  if (int error = out.open(target, append ? disk::write_mode::append : disk::write_mode::anew))
    return {false, false, error};
  std::vector<char> buffer(std::size_t{1} << 18);
  while (true) {
    long long count = source.read(buffer.data(), buffer.size());
    if (count == 0) break;
    if (count < 0) {
      out.close();
      if (!append) disk::remove(target);
      return {false, true, static_cast<int>(-count)};
    }
    out.write(buffer.data(), static_cast<std::size_t>(count));
  }
  out.close();
  return {true, false, 0};
}

// copy [/y] source [destination]: the source is a file, a wildcard pattern or
// a folder (its files); the destination a folder (written with a trailing
// backslash, or an existing one), a file name, or nothing for the current
// folder. An existing target is replaced, with or without /y. Several sources
// onto one file name are joined into it.
void run_copy(const shell_context& context, const shell_words& arguments) {
  shell_words names;
  if (!take_arguments(context, arguments, {"/y", "/-y", "/b", "/a", "/v"}, names)) return;
  if (names.empty() || names.size() > 2) {
    context.fail(syntax_error);
    return;
  }
  const shell_word& source = names[0];
  if (!context.confined(source.text)) return;
  split_path parts = split_last_name(source.text);

  bool several = !source.literal && has_wildcard(parts.name);
  std::string pattern = parts.name;
  if (!several && is_folder(source.text)) {
    several = true;
    parts.folder_text = ends_with_separator(source.text) ? source.text : source.text + '\\';
    pattern = "*";
  }
  std::vector<source_file> sources;
  if (several) {
    if (!is_folder(parts.folder_text)) {
      context.fail(path_not_found);
      write_copied(context, 0);
      return;
    }
    folder_listing listing = read_folder(parts.folder_text);
    for (const std::string& name : listing.unaddressable)
      if (wildcard_match(pattern, name))
        context.fail(parts.folder_text + printable_name(name) +
                     " cannot be copied: its name holds characters that no command can use");
    for (const folder_entry& entry : listing.entries)
      if (!entry.is_folder && wildcard_match(pattern, entry.name))
        sources.push_back({in_folder(parts.folder_text, entry.name), entry.name});
  } else if (is_visible(source.text)) {
    sources.push_back({source.text, disk::status(source.text).name});
  }
  if (sources.empty()) {
    context.fail(file_not_found);
    write_copied(context, 0);
    return;
  }

  std::string target_folder_text;
  std::optional<std::string> target_file;
  if (names.size() == 2) {
    const std::string& target = names[1].text;
    if (!context.confined(target)) return;
    if (ends_with_separator(target) || is_folder(target)) {
      if (!is_folder(target)) {
        context.fail(path_not_found);
        write_copied(context, 0);
        return;
      }
      target_folder_text = ends_with_separator(target) ? target : target + '\\';
    } else {
      if (!is_folder(split_last_name(target).folder_text)) {
        context.fail(path_not_found);
        write_copied(context, 0);
        return;
      }
      target_file = target;
    }
  }

  std::size_t copied = 0;
  bool joined = several && target_file.has_value();
  bool first = true;
  for (const source_file& file : sources) {
    std::string target = target_file ? *target_file : in_folder(target_folder_text, file.name);
    bool one_file = same_file(file.path, target);
    // Two names of one file that links made: the target has its bytes already.
    bool linked = one_file && !joined && context.method != copy_method::bytes && !same_name(file.path, target);
    if (one_file && !linked) {
      if (joined) continue;
      context.fail("The file cannot be copied onto itself.");
      continue;
    }
    if (is_folder(target)) {
      context.fail("Access is denied.");
      continue;
    }
    if (several) context.out.write_line(in_folder(parts.folder_text, file.name));
    bool made =
        linked || (joined ? copy_bytes(context, file.path, target, !first) : transfer(context, file.path, target));
    if (!made) continue;
    first = false;
    if (!joined) ++copied;
  }
  write_copied(context, joined ? (first ? 0 : 1) : copied);
}

// del [/q] names: deletes files (never folders). A pattern deletes the files
// it matches; the name of a folder deletes the files in that folder.
void run_del(const shell_context& context, const shell_words& arguments) {
  shell_words names;
  if (!take_arguments(context, arguments, {"/q", "/f"}, names)) return;
  if (names.empty()) {
    context.fail(syntax_error);
    return;
  }
  for (const shell_word& name : names)
    if (!context.confined(name.text)) return;

  for (const shell_word& name : names) {
    split_path parts = split_last_name(name.text);
    std::string folder_text = parts.folder_text;
    std::string pattern = parts.name;
    std::vector<std::string> doomed;
    bool whole_folder = false;
    if (name.literal || !has_wildcard(parts.name)) {
      // A link is deleted itself, not the files of the folder it points to.
      entry_kind kind = kind_of(name.text);
      if (kind == entry_kind::folder) {
        folder_text = ends_with_separator(name.text) ? name.text : name.text + '\\';
        pattern = "*";
        whole_folder = true;
      } else {
        if (kind == entry_kind::file || kind == entry_kind::link) doomed.push_back(name.text);
        pattern.clear();
      }
    }
    if (!pattern.empty()) {
      if (!is_folder(folder_text)) {
        context.fail(path_not_found);
        continue;
      }
      for (const folder_entry& entry : read_folder(folder_text).entries)
        if (!entry.is_folder && wildcard_match(pattern, entry.name))
          doomed.push_back(in_folder(folder_text, entry.name));
    }
    if (doomed.empty()) {
      if (!whole_folder) context.fail("Could Not Find " + printable_name(name.text));
      continue;
    }
    for (const std::string& file : doomed)
      if (disk::remove(file) != 0) context.fail("Access is denied.");
  }
}

// md names: creates each folder with the folders above it that are missing.
void run_md(const shell_context& context, const shell_words& arguments) {
  shell_words names;
  if (!take_folder_names(context, arguments, names)) return;
  for (const shell_word& name : names) {
    if (kind_of(name.text) != entry_kind::missing) {
      context.fail("A subdirectory or file " + printable_name(name.text) + " already exists.");
      continue;
    }
    std::string step;
    std::size_t start = 0;
    const std::string& path = name.text;
    while (start < path.size()) {
      std::size_t end = path.find_first_of("\\/", start);
      if (end == std::string::npos) end = path.size();
      step += path.substr(start, end - start);
      start = end + 1;
      if (!is_folder(step) && (kind_of(step) != entry_kind::missing || disk::make_folder(step) != 0)) {
        context.fail(path_not_found);
        break;
      }
      step += '\\';
    }
  }
}

// rd names: removes each folder when it is empty.
void run_rd(const shell_context& context, const shell_words& arguments) {
  shell_words names;
  if (!take_folder_names(context, arguments, names)) return;
  for (const shell_word& name : names) {
    if (same_name(name.text, "")) {
      context.fail("The process cannot access the file because it is being used by another process.");
      continue;
    }
    entry_kind kind = kind_of(name.text);
    if (kind == entry_kind::missing) {
      context.fail(file_not_found);
    } else if (kind != entry_kind::folder) {
      context.fail("The directory name is invalid.");
    } else if (int error = disk::remove_folder(name.text); error == ENOTEMPTY || error == EEXIST) {
      context.fail("The directory is not empty.");
    } else if (error != 0) {
      context.fail("Access is denied.");
    }
  }
}

// rename old new: old is a path (a file name, never a pattern), new a bare
// name for it in the same folder.
void run_rename(const shell_context& context, const shell_words& arguments) {
  shell_words names;
  if (!take_arguments(context, arguments, {}, names)) return;
  if (names.size() != 2) {
    context.fail(syntax_error);
    return;
  }
  const std::string& new_name = names[1].text;
  if (new_name.empty() || new_name == "." || new_name == ".." || is_unaddressable_name(new_name) ||
      (!names[1].literal && has_wildcard(new_name))) {
    context.fail(syntax_error);
    return;
  }
  const std::string& old_path = names[0].text;
  if (!context.confined(old_path)) return;
  std::string new_path = in_folder(split_last_name(old_path).folder_text, new_name);
  if (!context.confined(new_path)) return;
  if (!is_visible(old_path) || same_name(old_path, "")) {
    context.fail(file_not_found);
    return;
  }
  if (is_visible(new_path) && !same_file(old_path, new_path)) {
    context.fail("A duplicate file name exists, or the file cannot be found.");
    return;
  }
  if (disk::rename(old_path, new_path) != 0) context.fail("Access is denied.");
}

}  // namespace docbase
