#include "pages/intake.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/disk.h"
#include "ground/page_budget.h"
#include "ground/record_file.h"
#include "ground/run_values.h"
#include "work_files/listing_files.h"
#include "work_files/text_names_files.h"
#include "workspace/shell.h"
#include "workspace/shell_files.h"
#include "workspace/shell_names.h"

namespace docbase {

namespace {

bool is_name_byte(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool taken_in_work_folder(std::string_view name) {
  return disk::status("txt_wrk\\" + std::string(name)).kind != entry_kind::missing;
}

// The safe name itself when no entry of txt_wrk has it in any letter case;
// otherwise the first of name_2, name_3 ... (before the extension) that is
// free, so that a text whose safe name is taken still gets a safe name.
std::string free_safe_name(const std::string& safe) {
  if (!taken_in_work_folder(safe)) return safe;
  std::size_t p = extension_position(safe);
  for (int k = 2;; ++k) {
    std::string numbered = safe.substr(0, p - 1) + "_" + std::to_string(k) + safe.substr(p - 1);
    if (!taken_in_work_folder(numbered)) return numbered;
  }
}

// Whether a name for txt_wrk is longer than a name may be, or its page or the
// page's normalised copy ("_01.htm" in place of ".txt" and what follows) would
// be, the name of a part of the text included (".p02" before "_01.htm").
bool too_long(const std::string& name) {
  const std::size_t longest = disk::longest_name();
  std::size_t p = extension_position(name);
  return name.size() > longest || (p > 0 && p - 1 + page_bound::part_suffix_room() + 7 > longest);
}

// The free safe name of a text; when it is too long, a shortened one, with a
// line on the console that says so. The base is cut with room for the "_2"
// of free_safe_name, the part after ".txt" is dropped when it is too long.
std::string fitting_name(const std::string& safe) {
  std::string name = free_safe_name(safe);
  if (!too_long(name)) return name;
  const std::size_t longest = disk::longest_name();
  std::size_t p = extension_position(safe);
  std::string extension = safe.substr(p - 1);
  const std::size_t room = page_bound::part_suffix_room() + 7 + 6;
  std::size_t base_size = std::min(p - 1, longest > room ? longest - room : 1);
  if (base_size + extension.size() + 6 > longest) extension.resize(4);
  name = free_safe_name(safe.substr(0, base_size) + extension);
  notice("txt_in: a text whose name is too long for the pages made from it is taken in as " + name);
  return name;
}

// Copies the text of txt_in named exactly name into txt_wrk under safe_name.
bool copy_into_work_folder(const std::string& name, const std::string& safe_name, bool replace) {
  disk::reading_file source;
  if (source.open("txt_in", name) != 0) return false;
  if (!replace && taken_in_work_folder(safe_name)) return false;
  return copy_file(source, "txt_wrk\\" + safe_name, false).copied;
}

// The names of the texts in txt_in by their names in txt_wrk, as the user
// gave them (a control byte as "?").
using text_names = std::map<std::string, std::string>;

// A text's name as it may be shown, a control byte as "?".
std::string shown_name(std::string_view name) {
  std::string shown(name);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return shown;
}

void take_in_directly(const std::string& name, std::string_view reason, text_names& names) {
  std::string safe_name = fitting_name(safe_text_name(name));
  if (copy_into_work_folder(name, safe_name, false)) {
    notice("txt_in: a text whose name " + std::string(reason) + " is taken in as " + safe_name);
    names[safe_name] = shown_name(name);
  } else {
    notice("txt_in: a text whose name " + std::string(reason) + " could not be copied to " + safe_name);
  }
}

// The wildcard copy cannot bring over every text: a name that no command line
// can address (a backslash, a double quote or a control byte) is passed over,
// and of names that differ only in letter case one file is left, holding one
// of the texts. Those texts are copied here directly, under free safe names.
void take_in_what_the_copy_missed(text_names& names) {
  folder_listing listing = read_folder("txt_in");
  std::vector<std::string> unaddressable;
  for (const std::string& name : listing.unaddressable)
    if (has_text_extension(name)) {
      disk::reading_file probe;
      if (probe.open("txt_in", name) == 0) unaddressable.push_back(name);
    }
  for (const std::string& name : unaddressable) {
    take_in_directly(name, "holds a backslash, a double quote or a control byte", names);
    ++the_run().input_file_count;
  }

  std::map<std::string, std::vector<std::string>> by_folded_name;
  for (const folder_entry& entry : listing.entries)
    if (!entry.is_folder && has_text_extension(entry.name))
      by_folded_name[lower_ascii(entry.name)].push_back(entry.name);
  text_names& taken = names;
  for (auto& [folded, names] : by_folded_name) {
    if (names.size() < 2) continue;
    std::sort(names.begin(), names.end());
    // The one copy in txt_wrk keeps its name and is given the text of that
    // name; the others get names of their own.
    std::vector<listed_entry> copies;
    std::string copied_name = folded;
    disk::list("txt_wrk", copies);
    for (const listed_entry& copy : copies)
      if (lower_ascii(copy.name) == folded) copied_name = copy.name;
    auto keeper = std::find(names.begin(), names.end(), copied_name);
    if (keeper == names.end()) keeper = names.begin();
    copy_into_work_folder(*keeper, copied_name, true);
    taken[copied_name] = shown_name(*keeper);
    for (const std::string& name : names)
      if (name != *keeper) take_in_directly(name, "differs from another only in letter case", taken);
  }
}

}  // namespace

std::size_t extension_position(std::string_view line) { return position_of(lower_ascii(line), ".txt"); }

std::string safe_text_name(std::string_view line) {
  std::size_t p = extension_position(line);
  std::string old(trim_blanks(line));
  if (p == 0) return old;
  std::string base(trim_blanks(line.substr(0, p - 1)));
  for (char& c : base)
    if (!is_name_byte(c)) c = '_';
  // The extension and what follows it, taken from the line itself so that
  // blanks before the name do not shift it. After the extension only dots may
  // stand beside letters, digits and underscores, so that the name stands
  // unquoted in a command line.
  std::string extension(trim_trailing_blanks(line.substr(p - 1)));
  for (char& c : extension)
    if (!is_name_byte(c) && c != '.') c = '_';
  std::string result = base + extension;
  std::string lower_base = lower_ascii(base);
  if (lower_ascii(result).starts_with("page_") || lower_base == "page" || lower_base == "f_promote")
    result = "file_" + result;
  return result;
}

void intake_texts() {
  run_shell("copy txt_in\\*.txt txt_wrk\\ > out_null.list");
  text_names names;
  take_in_what_the_copy_missed(names);
  run_shell("dir /b txt_wrk\\*.txt > txt_wrk.list");
  record_reader list;
  list.open_for_reading(text_listing_file_name);
  std::string line;
  while (list.read_line(line)) {
    if (extension_position(line) == 0) continue;
    std::string new_name = safe_text_name(line);
    // The name as listed, so that a name with blanks at its start is renamed
    // too rather than looked for under a name it does not have.
    std::string taken_as = line;
    if (new_name != line || too_long(new_name)) {
      taken_as = fitting_name(new_name);
      run_shell("rename \"txt_wrk\\" + line + "\" " + taken_as);
    }
    if (!names.count(taken_as)) names[taken_as] = names.count(line) ? names[line] : shown_name(line);
  }
  list.close();
  run_shell("dir /b txt_wrk\\*.txt > txt_wrk.list");
  // The page titles and the contents page name the texts as the user did:
  // text_names.txt (work_files/text_names_files.h).
  if (the_run().front_door.name_texts) {
    name_pairs_writer file;
    file.open(text_names_file_name);
    for (const auto& [taken_as, name] : names) file.add(taken_as, name);
    file.close();
  }
}

}  // namespace docbase
