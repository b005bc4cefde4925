#pragma once
// The interpreter's commands that read the lines of files: sort, find and
// findstr.

#include "workspace/shell_io.h"

namespace docbase {

void run_sort(const shell_context& context, const shell_words& arguments);
void run_find(const shell_context& context, const shell_words& arguments);
void run_findstr(const shell_context& context, const shell_words& arguments);

}  // namespace docbase
