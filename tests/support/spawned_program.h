#pragma once
// Test helpers: a program started in the background, so that a test can act
// while it runs (send it signals, start a second one beside it, write into
// its folders), and a picture of a folder tree to compare before and after.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace docbase::testing {

// A program running in the background. Its standard input is a pipe that the
// test writes keys into (or /dev/null), its standard output and error go to
// files, or standard output to a pipe whose reader is already gone.
class spawned_program {
 public:
  enum class input { keys, none };
  enum class output { file, closed_pipe };

  spawned_program(const std::filesystem::path& folder, const std::vector<std::string>& command, input in = input::none,
                  output out = output::file, const std::vector<std::string>& environment = {}) {
    scratch_ = folder.parent_path() / (folder.filename().string() + "_spawn" + std::to_string(++count()));
    std::filesystem::create_directories(scratch_);
    int keys[2] = {-1, -1};
    int lost[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in == input::keys) {
      EXPECT_EQ(::pipe(keys), 0);
      posix_spawn_file_actions_adddup2(&actions, keys[0], 0);
      posix_spawn_file_actions_addclose(&actions, keys[1]);
    } else {
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    const std::string out_path = (scratch_ / "out").string(), err_path = (scratch_ / "err").string();
    if (out == output::closed_pipe) {
      EXPECT_EQ(::pipe(lost), 0);
      ::close(lost[0]);
      posix_spawn_file_actions_adddup2(&actions, lost[1], 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> settings = environment;
    for (char** setting = environ; *setting != nullptr; ++setting) settings.emplace_back(*setting);
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);
    // A reader that is gone must not end the test program itself.
    ::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (keys[0] >= 0) ::close(keys[0]);
    if (lost[1] >= 0) ::close(lost[1]);
    keys_ = keys[1];
  }
  ~spawned_program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      finish();
    }
    close_keys();
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }
  spawned_program(const spawned_program&) = delete;
  spawned_program& operator=(const spawned_program&) = delete;

  void send_keys(const std::string& keys) {
    ASSERT_GE(keys_, 0);
    ASSERT_EQ(::write(keys_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void close_keys() {
    if (keys_ >= 0) ::close(keys_);
    keys_ = -1;
  }
  void signal(int number) { ::kill(pid_, number); }

  // Waits for the end; the exit status, or 128 plus the signal that ended it.
  int finish() {
    if (pid_ <= 0) return status_;
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    pid_ = -1;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return status_;
  }
  std::string out() const { return read_file(scratch_ / "out"); }
  std::string err() const { return read_file(scratch_ / "err"); }

 private:
  static int& count() {
    static int made = 0;
    return made;
  }
  std::filesystem::path scratch_;
  pid_t pid_ = -1;
  int keys_ = -1;
  int status_ = -1;
};

// Waits until the condition holds, at most the time given; whether it held.
inline bool wait_until(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Every entry below root, by its path, with its kind, mode and bytes (a file)
// or target (a link), so that a test can show that nothing changed.
inline std::map<std::string, std::string> tree_picture(const std::filesystem::path& root) {
  std::map<std::string, std::string> picture;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::filesystem::path& path = it->path();
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) continue;
    std::string what = std::to_string(status.st_mode);
    if (S_ISREG(status.st_mode)) what += " file " + read_file(path);
    if (S_ISLNK(status.st_mode)) what += " link " + std::filesystem::read_symlink(path).string();
    picture[std::filesystem::relative(path, root).string()] = what;
  }
  return picture;
}

}  // namespace docbase::testing
