#pragma once
// The command interpreter, in process: exactly the command lines the stages
// issue (chcp, cd, dir, copy, del, md, rd, rename, sort, find, findstr, for),
// with "cmd /c" and ">" / ">>" redirection. Each call is a fresh interpreter.
// Backslash separates folders; names match without regard to ASCII case; no
// command reaches outside the current folder's tree, goes through a link, or
// sees a FIFO, device or socket. A command that fails prints its message on
// the error stream; a fault of the disk ends the run (disk_fault).

#include <iosfwd>
#include <string_view>

#include "workspace/shell_io.h"

namespace docbase {

// Runs one command line in the current folder. Ordinary output goes to the
// console unless redirected, error messages to standard error. Console output
// written so far is flushed first. With a copy_method, copy makes its targets
// by that method, with the same output, the same messages and the same bytes
// under every target name; where the file system cannot link or rename, the
// bytes are copied.
void run_shell(std::string_view command_line, copy_method method = copy_method::bytes);

// The same with the console and error streams given.
void run_shell(std::string_view command_line, std::ostream& out, std::ostream& err,
               copy_method method = copy_method::bytes);

}  // namespace docbase
