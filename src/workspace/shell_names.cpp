/*
 * Gives the interpreter its name handling: ASCII-case-insensitive wildcard matching with special
 * forms for trailing "." and ".*", splitting a path at its last separator, and listing a folder.
 * The listing sorts entries into ones commands can use, unaddressable names and special entries.
 * is_unaddressable_name and printable_name treat the same bytes (below 32, and 127) as control
 * bytes.
 */
#include "workspace/shell_names.h"

#include <algorithm>

#include "ground/bytes.h"
#include "ground/disk.h"

namespace docbase {

bool has_wildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

namespace {

// Plain wildcard matching with one backtracking point: linear in practice.
bool glob_match(std::string_view pattern, std::string_view name) {
  // star holds the last '*' seen and mark the name position it began absorbing from; on a mismatch
  // the star absorbs one more byte and matching resumes after it. For "a*c" against "abc": a
  // matches, star is 1 and mark 1, b fails against c so mark becomes 2, then c matches.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || lower_ascii(pattern[p]) == lower_ascii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing '*'s were just skipped, so "ab*" matches "ab"; any other leftover pattern means no
  // match.
  return p == pattern.size();
}

bool has_dot(std::string_view name) { return name.find('.') != std::string_view::npos; }

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern == "*" || pattern == "*.*") return true;
  // A pattern such as "ab." matches only dotless names against "ab", and "*." every dotless name;
  // a pattern made only of dots, like "..", skips this and is matched plainly.
  if (pattern.size() > 1 && pattern.back() == '.' && pattern.find_first_not_of('.') != std::string_view::npos)
    return !has_dot(name) && glob_match(pattern.substr(0, pattern.size() - 1), name);
  // Only the dotless base gets this extra chance: "a.*" matches "a" here, while "a.txt" still
  // matches by the plain test below.
  if (pattern.size() > 2 && pattern.ends_with(".*") && !has_dot(name) &&
      glob_match(pattern.substr(0, pattern.size() - 2), name))
    return true;
  return glob_match(pattern, name);
}

split_path split_last_name(std::string_view path) {
  std::size_t last = path.find_last_of("\\/");
  // With no separator the folder part is empty, so in_folder yields the bare name; "htm_in\a.txt"
  // gives "htm_in\" and "a.txt".
  if (last == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, last + 1)), std::string(path.substr(last + 1))};
}

bool is_unaddressable_name(std::string_view name) {
  for (char c : name) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || c == '\\' || c == '/' || c == '"') return true;
  }
  return false;
}

folder_listing read_folder(std::string_view path) {
  folder_listing listing;
  std::vector<listed_entry> entries;
  disk::list(path, entries);
  std::string folder(path);
  // The separator is added only to build paths for the link check; entries keep their bare names.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  for (listed_entry& entry : entries) {
    // A link is a file to the commands where the door reads through it (a
    // text of txt_in that links to a regular file), and no entry elsewhere.
    bool special = entry.kind == entry_kind::special ||
                   (entry.kind == entry_kind::link && !disk::is_readable_file(folder + entry.name));
    // The unaddressable test comes first, so such a name lands there even when the entry is also
    // special.
    if (is_unaddressable_name(entry.name))
      listing.unaddressable.push_back(std::move(entry.name));
    else if (special)
      listing.special.push_back(std::move(entry.name));
    else
      listing.entries.push_back({std::move(entry.name), entry.kind == entry_kind::folder});
  }
  // Sorting with folded_less gives every listing one order, whatever order disk::list returned.
  std::sort(listing.entries.begin(), listing.entries.end(),
            [](const folder_entry& a, const folder_entry& b) { return folded_less(a.name, b.name); });
  std::sort(listing.unaddressable.begin(), listing.unaddressable.end(), folded_less);
  std::sort(listing.special.begin(), listing.special.end(), folded_less);
  return listing;
}

std::string printable_name(std::string_view name) {
  std::string shown(name);
  for (char& c : shown) {
    unsigned char byte = static_cast<unsigned char>(c);
    // Each control byte becomes one '?', so the shown name keeps its length.
    if (byte < 32 || byte == 127) c = '?';
  }
  return shown;
}

}  // namespace docbase
