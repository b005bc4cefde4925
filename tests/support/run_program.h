#pragma once
// Runs the built program in a folder with keys on standard input, the way a
// user starts it: from the folder that holds txt_in, with the executable there.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace docbase::testing {

struct program_result {
  std::string out;
  std::string err;
  int status = -1;
};

inline std::filesystem::path program_executable() { return DOCBASE_EXE; }

// Runs a command line of the shell in folder, with keys as standard input.
inline program_result run_command_line(const std::filesystem::path& folder, const std::string& command_line,
                                       const std::string& keys = "") {
  std::filesystem::path scratch = folder.parent_path() / (folder.filename().string() + "_io");
  std::filesystem::create_directories(scratch);
  write_file(scratch / "keys", keys);
  std::string command = "cd '" + folder.string() + "' && " + command_line + " < '" + (scratch / "keys").string() +
                        "' > '" + (scratch / "out").string() + "' 2> '" + (scratch / "err").string() + "'";
  int raw = std::system(command.c_str());
  program_result result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = read_file(scratch / "out");
  result.err = read_file(scratch / "err");
  std::filesystem::remove_all(scratch);
  return result;
}

// Copies the executable into folder (unless copy_executable is false) and runs
// it there with keys as standard input.
inline program_result run_program(const std::filesystem::path& folder, const std::string& keys,
                                  bool copy_executable = true, const std::string& environment = "") {
  std::filesystem::path exe = program_executable();
  std::filesystem::path target = exe;
  if (copy_executable) {
    target = folder / exe.filename();
    std::filesystem::copy_file(exe, target, std::filesystem::copy_options::overwrite_existing);
  }
  return run_command_line(folder, environment + " '" + target.string() + "'", keys);
}

// Runs the front door docbase in folder with the arguments (as the shell
// reads them), the keys and settings of the environment ("NAME=value").
inline program_result run_front_door(const std::filesystem::path& folder, const std::string& arguments,
                                     const std::string& keys = "", const std::string& environment = "") {
  return run_command_line(folder, environment + " '" + DOCBASE_FRONT_DOOR_EXE + "' " + arguments, keys);
}

}  // namespace docbase::testing
