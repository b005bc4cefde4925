#pragma once
// Names as the interpreter sees them: its wildcards, the parts of a path
// argument, and the entries of a folder that a command can address.

#include <string>
#include <string_view>
#include <vector>

namespace docbase {

bool has_wildcard(std::string_view name);

// Whether name matches pattern without regard to ASCII case: '*' stands for
// any run of bytes, '?' for one byte. "*" and "*.*" match every name; a
// pattern ending in "." matches only names without a dot; one ending in ".*"
// also matches the name without that extension ("a.*" matches "a").
bool wildcard_match(std::string_view pattern, std::string_view name);

// A path argument taken apart at its last backslash (or slash): the folder
// part as written, with that separator ("htm_in\"), or empty; and the name.
struct split_path {
  std::string folder_text;
  std::string name;
};
split_path split_last_name(std::string_view path);

// A name that no command line can address: it holds a backslash, a slash, a
// double quote or a control byte.
bool is_unaddressable_name(std::string_view name);

struct folder_entry {
  std::string name;
  bool is_folder = false;
};

// The entries of a folder in the interpreter's order (folded_less), without
// "." and "..": files and folders. Entries whose names no command line can
// address are not among them but in unaddressable; FIFOs, devices, sockets and
// links are not among them but in special, save a link that the door reads
// as a file (a text of txt_in linking to a regular file), which is a file. No
// command sees the others.
struct folder_listing {
  std::vector<folder_entry> entries;
  std::vector<std::string> unaddressable;
  std::vector<std::string> special;
};

// The listing of the folder that path names; empty when it is not a folder.
folder_listing read_folder(std::string_view path);

// A name for messages: bytes that cannot be shown become '?'.
std::string printable_name(std::string_view name);

}  // namespace docbase
