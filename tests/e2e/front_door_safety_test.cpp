// The front door in arrangements where a careless tool loses the user's files:
// texts that are links into the output folder, one folder under two names, a
// file written into the output while the run works, a reader that goes away,
// signals, a killed run, a work folder that cannot be removed. Decoys inside
// and beside the texts and output folders are compared before and after.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include "support/run_program.h"
#include "support/spawned_program.h"
#include "support/temp_folder.h"

namespace docbase::testing {
namespace {

namespace fs = std::filesystem;

bool work_folder_left(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".docbase-") && fs::exists(entry.path() / "docbase-work"))
      return true;
  return false;
}

std::string work_folder_in(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".docbase-") && entry.path().filename() != ".docbase-mine")
      return entry.path().string();
  return {};
}

class front_door_safety_test : public temp_folder_test {
 protected:
  void SetUp() override {
    temp_folder_test::SetUp();
    write_file("texts/own.txt", "own words of the user\n");
    write_file("texts/notes.md", "a decoy in the texts folder\n");
    write_file("beside/decoy.txt", "a decoy beside the texts\n");
  }

  // docbase with the arguments, run in the test's folder.
  program_result docbase(const std::string& arguments, const std::string& environment = "") {
    return run_front_door(folder(), arguments, "", environment);
  }

  // A command line of the shell, run in the test's folder.
  program_result shell(const std::string& command_line) { return run_command_line(folder(), command_line); }

  // Texts enough for a run that lasts while a test acts on it.
  void write_many_texts(int count) {
    std::string text;
    for (int word = 0; word < 300; ++word) text += "word" + std::to_string(word % 97) + (word % 12 == 11 ? "\n" : " ");
    for (int i = 0; i < count; ++i) write_file("texts/t" + std::to_string(i) + ".txt", text);
  }
};

// A text that is a link to a file in the output folder: --force would delete
// the file the link leads to. With or without --force, the run is refused
// before any work, and nothing anywhere changes.
TEST_F(front_door_safety_test, a_text_that_leads_into_the_output_folder_is_never_replaced) {
  write_file("store/diary.txt", "the only copy of the diary\n");
  write_file("store/old.htm", "an earlier base");
  fs::create_symlink("../store/diary.txt", "texts/diary.txt");
  const auto before = tree_picture(folder());
  for (const char* arguments :
       {"--yes --force texts -o store", "--yes texts -o store", "--yes --force texts -o ./store/"}) {
    SCOPED_TRACE(arguments);
    const program_result result = docbase(arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(": holds the text diary.txt"), std::string::npos) << result.err;
    EXPECT_EQ(tree_picture(folder()), before);
  }
}

// A text that reaches its file through a link in the output folder: --force
// would delete that link, and the text would lead nowhere. The run is
// refused before any work, and nothing anywhere changes.
TEST_F(front_door_safety_test, a_link_in_the_output_folder_on_the_way_to_a_text_is_never_replaced) {
  write_file("beside/letter.txt", "a letter kept beside\n");
  write_file("store/old.htm", "an earlier base");
  fs::create_symlink("../beside/letter.txt", "store/letter.txt");
  fs::create_symlink("../store/letter.txt", "texts/letter.txt");
  const auto before = tree_picture(folder());
  const program_result result = docbase("--yes --force texts -o store");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("store: holds " + (folder() / "store").string() +
                            "/letter.txt, on the way to the text letter.txt, which the document base would replace"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(tree_picture(folder()), before);
}

// One folder under two names: a bind mount of the folder that holds the texts.
// Paths compared as text cannot see it; identities can. The mount lives in a
// namespace of its own, so that it ends with the command.
TEST_F(front_door_safety_test, the_texts_folder_under_another_name_is_never_replaced) {
  fs::create_directories("real/x");
  fs::rename("texts", "real/x/texts");
  fs::create_directory("alias");
  const auto before = tree_picture(folder());
  const std::string unshare = ::geteuid() == 0 ? "unshare -m" : "unshare -Urm";
  const program_result result = shell(unshare + " sh -c 'mount --bind real alias || exit 77; exec \"$0\" \"$@\"' '" +
                                      DOCBASE_FRONT_DOOR_EXE + "' --yes --force real/x/texts -o alias/x");
  if (result.status == 77 && ::geteuid() != 0) GTEST_SKIP() << "no mount namespace here: " << result.err;
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("alias/x: the document base would replace the texts folder"), std::string::npos)
      << result.err;
  EXPECT_EQ(tree_picture(folder()), before);
}

// Without --force the output must be empty; a file that another program
// writes into it while the run works is kept, and the base goes beside it.
TEST_F(front_door_safety_test, a_file_written_into_the_empty_output_meanwhile_is_kept) {
  fs::create_directory("out");
  const program_result result = docbase("--yes texts -o out", "DOCBASE_WRITE_BEFORE_SWAP=theirs.txt");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("docbase: out was written to while the run worked: its files are kept, and the document "
                            "base is in " +
                            folder().string() + "/out.new-"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(tree_picture("out"), (std::map<std::string, std::string>{{"theirs.txt", "33188 file "}}));
  int bases = 0;
  for (const auto& entry : fs::directory_iterator(folder()))
    if (entry.path().filename().string().starts_with("out.new-")) {
      ++bases;
      EXPECT_TRUE(fs::exists(entry.path() / "files_list.htm"));
    }
  EXPECT_EQ(bases, 1);
  EXPECT_FALSE(work_folder_left(folder()));
}

// `docbase ... | head -1`: the reader goes away. The run ends as a failure,
// says so, and leaves no work folder.
TEST_F(front_door_safety_test, a_reader_that_goes_away_ends_the_run_as_a_failure) {
  write_many_texts(50);
  spawned_program run(folder(), {DOCBASE_FRONT_DOOR_EXE, "--yes", "texts", "-o", "out"}, spawned_program::input::none,
                      spawned_program::output::closed_pipe);
  EXPECT_EQ(run.finish(), 1);
  EXPECT_NE(run.err().find("docbase: cannot write to standard output\n"), std::string::npos) << run.err();
  EXPECT_FALSE(fs::exists("out"));
  EXPECT_FALSE(work_folder_left(folder()));
}

// A signal at any moment, a second one right after it: the run stops, gives
// back all it made, says "stopped" and ends with 128 plus the signal.
TEST_F(front_door_safety_test, signals_stop_the_run_and_it_leaves_nothing) {
  write_many_texts(1500);
  struct case_ {
    int signal;
    int count;
  };
  for (const case_& c : {case_{SIGINT, 2}, case_{SIGTERM, 1}, case_{SIGHUP, 2}}) {
    SCOPED_TRACE(c.signal);
    spawned_program run(folder(), {DOCBASE_FRONT_DOOR_EXE, "--yes", "texts", "-o", "out"});
    // The first signal comes as soon as the work folder is there, while the
    // texts are being linked in.
    ASSERT_TRUE(wait_until([&] { return !work_folder_in(folder()).empty(); }));
    for (int i = 0; i < c.count; ++i) {
      run.signal(c.signal);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    EXPECT_EQ(run.finish(), 128 + c.signal) << run.err();
    EXPECT_NE(run.err().find("docbase: stopped\n"), std::string::npos) << run.err();
    EXPECT_FALSE(fs::exists("out"));
    EXPECT_EQ(work_folder_in(folder()), "");
  }
}

// A run killed outright leaves its work folder; the next run beside it names
// it and removes it. A folder of the user's with a like name is no work
// folder and is kept.
TEST_F(front_door_safety_test, a_work_folder_left_by_a_killed_run_is_removed_by_the_next) {
  write_many_texts(300);
  write_file(".docbase-mine/keep.txt", "the user's own\n");
  std::string left;
  {
    spawned_program run(folder(), {DOCBASE_FRONT_DOOR_EXE, "--yes", "texts", "-o", "out"});
    ASSERT_TRUE(wait_until([&] {
      left = work_folder_in(folder());
      return !left.empty() && fs::exists(fs::path(left) / "txt_in");
    }));
    run.signal(SIGKILL);
    EXPECT_EQ(run.finish(), 128 + SIGKILL);
  }
  ASSERT_TRUE(fs::exists(left));
  const program_result result = docbase("--yes texts -o out");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("docbase: removed " + left + ", left by a run that was stopped\n"), std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(read_file(".docbase-mine/keep.txt"), "the user's own\n");
  EXPECT_TRUE(fs::exists("out/files_list.htm"));
}

// The old base holds a folder that cannot be removed: the new base is in
// place, and the run says what is left where, with status 1. As root, a
// mount point stands in the way; otherwise a folder without write permission.
TEST_F(front_door_safety_test, what_cannot_be_removed_is_named_with_where_it_is) {
  write_file("out/stuck/old.htm", "an earlier page");
  const bool mounted = ::geteuid() == 0 && ::mount("none", "out/stuck", "tmpfs", 0, nullptr) == 0;
  if (mounted)
    write_file("out/stuck/old.htm", "an earlier page");
  else
    fs::permissions("out/stuck", fs::perms::owner_read | fs::perms::owner_exec);
  const program_result result = docbase("--yes --force texts -o out");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(fs::exists("out/files_list.htm"));
  const std::string work = work_folder_in(folder());
  EXPECT_NE(work, "");
  EXPECT_NE(result.err.find("docbase: cannot remove all of the work folder: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(" are left in " + work + "\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("docbase: the document base is in " + (folder() / "out").string()), std::string::npos)
      << result.err;
  for (const fs::path& stuck :
       {fs::path("out/stuck"), fs::path(work) / "htm_out/stuck", fs::path(work) / "replaced/stuck"}) {
    if (mounted)
      ::umount2(stuck.c_str(), MNT_DETACH);
    else if (fs::exists(stuck))
      fs::permissions(stuck, fs::perms::owner_all);
  }
}

// A text the user may not read is named with the reason, reads as empty, and
// the base is made. Root reads every file: as root, the run is made as the
// user nobody.
TEST_F(front_door_safety_test, a_text_that_cannot_be_read_is_named_with_the_reason) {
  write_file("texts/secret.txt", "secret words\n");
  fs::permissions("texts/secret.txt", fs::perms::none);
  std::string as_user;
  if (::geteuid() == 0) {
    for (const fs::path& open : {folder(), fs::path("texts"), fs::path("texts/own.txt")})
      fs::permissions(open, fs::perms::all);
    as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  const program_result result = shell(as_user + " '" + DOCBASE_FRONT_DOOR_EXE + "' --yes texts -o out");
  fs::permissions("texts/secret.txt", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("docbase: cannot read txt_in\\secret.txt: Permission denied\n"), std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace docbase::testing
