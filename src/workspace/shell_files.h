#pragma once
// The interpreter's commands that make, copy, rename and remove files and
// folders.

#include <string_view>

#include "ground/disk.h"
#include "workspace/shell_io.h"

namespace docbase {

// What became of a copy of bytes: made, or failed on reading the source or on
// making the target, with the error number.
struct copy_outcome {
  bool copied = false;
  bool source_failed = false;
  int error = 0;
};

// Gives target the bytes of the file open in source (after its own with
// append). A copy cut short by a read error is removed.
copy_outcome copy_file(disk::reading_file& source, std::string_view target, bool append);

void run_copy(const shell_context& context, const shell_words& arguments);
void run_del(const shell_context& context, const shell_words& arguments);
void run_md(const shell_context& context, const shell_words& arguments);
void run_rd(const shell_context& context, const shell_words& arguments);
void run_rename(const shell_context& context, const shell_words& arguments);

}  // namespace docbase
