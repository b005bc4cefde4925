#pragma once
// What the door's platform file shares with its portable part: the reading of
// the program's paths, the faults that tests plan, and the entries the run
// made.

#include <string>
#include <string_view>
#include <vector>

#include "ground/disk.h"

namespace docbase::disk::internal {

// Error numbers of the door's own, below zero: reasons the system has no
// number for.
inline constexpr int not_regular = -1;   // a folder, FIFO, device or socket where a file was wanted
inline constexpr int not_followed = -2;  // a symbolic link that the door does not go through
inline constexpr int refused = -3;       // a path that would leave the run folder's tree

// The names of path, in order, without empty and "." names. False (refused)
// for an absolute path, a drive letter, a ".." name or a NUL byte.
bool split_path(std::string_view path, std::vector<std::string>& names);

// True when the planned fault of this kind is due now; error is then its
// error number. Counts the operation.
bool fault_due(fault_kind kind, int& error);

// Whether an error of writing is the disk's (space, quota, read-only, I/O)
// rather than a name that leads nowhere.
bool is_disk_error(int error);

// The run made (or wrote) the entry at the relative path (actual names,
// joined by "/"), or it is gone.
void note_made(const std::string& path, bool folder);
void note_gone(const std::string& path);
// Everything below the folder is gone, the folder too.
void note_tree_gone(const std::string& folder);

}  // namespace docbase::disk::internal
