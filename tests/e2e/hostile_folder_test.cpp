// Whole runs in a run folder set with traps: links at the names of working
// folders and work files, hard links to outside files, FIFOs and devices among
// the texts, a plain file where a folder belongs, a huge word, names near the
// longest a name may be. Decoys outside the run folder, and txt_in, must come
// out of every run with the same names and bytes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/run_checks.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace docbase::testing {
namespace {

namespace fs = std::filesystem;

class hostile_folder_test : public temp_folder_test {
 protected:
  void SetUp() override {
    temp_folder_test::SetUp();
    write_file(texts() / "alpha.txt", "zebrafish quokka narwhal\nsecond line of alpha\n");
    write_file(texts() / "beta.txt", "pangolin axolotl\n");
    // A decoy folder holding names the program itself uses and removes.
    for (const char* name : {"f_01.txt", "dir_01.txt", "page_01.htm", "index.htm", "alpha.txt", "x.list"})
      write_file(decoy_folder() / name, std::string("decoy ") + name + "\n");
    write_file(decoy_folder() / "inner" / "alpha_01.htm", "decoy inner\n");
    write_file(decoy_file(), "decoy file: not to be written\n");
  }

  fs::path run_folder() const { return folder() / "run"; }
  fs::path texts() const { return run_folder() / "txt_in"; }
  fs::path outside() const { return folder() / "outside"; }
  fs::path decoy_folder() const { return outside() / "decoy_folder"; }
  fs::path decoy_file() const { return outside() / "decoy.txt"; }

  // One run; txt_in and everything outside the run folder must be as before.
  program_result run(const std::string& keys = whole_run_keys) {
    tree_picture texts_before = picture_of(texts());
    tree_picture outside_before = picture_of(outside());
    program_result result = run_with_time_limit(run_folder(), keys);
    EXPECT_EQ(differences(texts_before, picture_of(texts())), "") << "txt_in was changed";
    EXPECT_EQ(differences(outside_before, picture_of(outside())), "") << "a decoy outside the run folder was changed";
    return result;
  }

  // Notes what the entries at these paths of the run folder are, so that
  // expect_kept_or_gone can tell whether the run left them alone.
  void planted(std::vector<std::string> paths) {
    for (const std::string& path : paths) planted_[path] = identity_of(run_folder() / path);
  }

  // Each planted entry is either gone or still just what it was.
  void expect_kept_or_gone() {
    for (const auto& [path, identity] : planted_) {
      std::string now = identity_of(run_folder() / path);
      if (now != "missing") {
        EXPECT_EQ(now, identity) << path << " was not removed, but changed";
      }
    }
  }

  std::set<std::string> planted_top_names() const {
    std::set<std::string> names;
    for (const auto& [path, identity] : planted_) {
      std::string top = fs::path(path).begin()->string();
      names.insert(top);
      names.insert(top + "/");
    }
    return names;
  }

  // The document base made, every word of the texts in the index of all
  // words, and nothing else left in the run folder but planted entries.
  void expect_normal_result(const program_result& result, const std::vector<std::string>& words = {}) {
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Indexing is done."), std::string::npos) << tail(result.out);
    for (const char* name : {"files_list.htm", "index.htm", "i_1.htm", "s_1.htm", "page_01.htm"})
      EXPECT_TRUE(fs::is_regular_file(run_folder() / "htm_out" / name)) << name << " missing from htm_out";
    std::string index = read_file(run_folder() / "htm_out" / "index.htm");
    std::vector<std::string> wanted = words;
    if (wanted.empty()) wanted = {"zebrafish", "narwhal", "pangolin", "axolotl"};
    for (const std::string& word : wanted)
      EXPECT_NE(index.find(word), std::string::npos) << word.substr(0, 40) << " is not in index.htm";
    std::set<std::string> allowed = {"htm_out/", "txt_in/", program_executable().filename().string()};
    std::set<std::string> planted_names = planted_top_names();
    for (const std::string& name : names_in(run_folder()))
      if (!allowed.count(name) && !planted_names.count(name)) ADD_FAILURE() << "left in the run folder: " << name;
    expect_kept_or_gone();
  }

  static std::string tail(const std::string& out) { return out.size() > 800 ? out.substr(out.size() - 800) : out; }

 private:
  std::map<std::string, std::string> planted_;
};

// ---------------------------------------------------------------------------
// A link at the name of a working folder, to a decoy folder outside.

enum class ending { normal, screen, not_a_directory };

struct folder_link_case {
  std::string link;  // the link's path in the run folder
  ending end;
  std::string screen;  // the screen's line, for ending::screen
};

void PrintTo(const folder_link_case& c, std::ostream* out) { *out << "a link at " << c.link; }

class working_folder_link_test : public hostile_folder_test, public ::testing::WithParamInterface<folder_link_case> {};

TEST_P(working_folder_link_test, never_leads_into_the_folder_it_points_to) {
  const folder_link_case& c = GetParam();
  fs::path link = run_folder() / c.link;
  fs::create_directories(link.parent_path());
  fs::create_directory_symlink(decoy_folder(), link);
  planted({c.link});
  if (c.link.find('/') != std::string::npos) planted({fs::path(c.link).begin()->string()});

  program_result result = run();

  switch (c.end) {
    case ending::normal: expect_normal_result(result); break;
    case ending::screen:
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(result.out.ends_with(c.screen + "\n\n<...> any key to continue and end\n")) << tail(result.out);
      EXPECT_EQ(result.out.find("Indexing is done."), std::string::npos);
      expect_kept_or_gone();
      break;
    case ending::not_a_directory:
      EXPECT_EQ(result.status, 1);
      EXPECT_TRUE(ends_with_fault_frame(result.out, R"(cannot write htm_wrk\\[^\n]*\.htm: Not a directory)"));
      EXPECT_EQ(result.out.find("Indexing is done."), std::string::npos);
      expect_nothing_left(run_folder(), planted_top_names());
      expect_kept_or_gone();
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    names, working_folder_link_test,
    ::testing::Values(folder_link_case{"txt_wrk", ending::screen, "Subfolder txt_wrk must be created."},
                      folder_link_case{"htm_in", ending::screen, "subfolder htm_in must be created"},
                      folder_link_case{"htm_out", ending::screen, "subfolders htm_in, htm_out must be created"},
                      folder_link_case{"htm_wrk", ending::not_a_directory, ""},
                      folder_link_case{"htm_ndx", ending::normal, ""},
                      folder_link_case{"htm_ndx/htm_in", ending::normal, ""},
                      folder_link_case{"wrd_24", ending::normal, ""}, folder_link_case{"trace", ending::normal, ""}),
    [](const ::testing::TestParamInfo<folder_link_case>& info) {
      std::string name = info.param.link;
      for (char& c : name)
        if (c == '/') c = '_';
      return name;
    });

// ---------------------------------------------------------------------------
// A symbolic link or a second hard link at the name of a work file, to a decoy
// file outside: the program writes a new file there, never through it.

enum class file_link { symbolic, hard };

struct file_link_case {
  std::string name;
  file_link kind;
};

void PrintTo(const file_link_case& c, std::ostream* out) {
  *out << (c.kind == file_link::symbolic ? "a symbolic link at " : "a hard link at ") << c.name;
}

class work_file_link_test : public hostile_folder_test, public ::testing::WithParamInterface<file_link_case> {};

TEST_P(work_file_link_test, is_replaced_by_a_new_file_never_written_through) {
  const file_link_case& c = GetParam();
  fs::path link = run_folder() / c.name;
  fs::create_directories(link.parent_path());
  if (c.kind == file_link::symbolic)
    fs::create_symlink(decoy_file(), link);
  else
    fs::create_hard_link(decoy_file(), link);
  planted({c.name});

  program_result result = run();

  expect_normal_result(result);
}

std::vector<file_link_case> work_file_links() {
  std::vector<file_link_case> cases;
  for (const char* name : {"dir_01.txt", "key.select.txt", "txt_file.txt", "txt_file.list", "dir_cur.txt",
                           "out_null.list", "check_01.txt", "wrd_01.txt", "htm_out/f_01.txt"})
    for (file_link kind : {file_link::symbolic, file_link::hard}) cases.push_back({name, kind});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(names, work_file_link_test, ::testing::ValuesIn(work_file_links()),
                         [](const ::testing::TestParamInfo<file_link_case>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '.' || c == '/') c = '_';
                           return name + (info.param.kind == file_link::symbolic ? "_symbolic" : "_hard");
                         });

// ---------------------------------------------------------------------------
// Entries of txt_in that are no texts, and a FIFO among the work files.

TEST_F(hostile_folder_test, fifo_device_link_and_folder_in_txt_in_are_named_once_and_passed_over) {
  ASSERT_EQ(::mkfifo((texts() / "x.txt").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", texts() / "z.txt");
  fs::create_directory(texts() / "d.txt");

  program_result result = run();

  for (const char* name : {"x.txt", "z.txt", "d.txt"}) {
    const std::string line = std::string("txt_in\\") + name + " is not a regular file and is passed over\n";
    std::size_t first = result.out.find(line);
    EXPECT_NE(first, std::string::npos) << line;
    if (first != std::string::npos) {
      EXPECT_EQ(result.out.find(line, first + 1), std::string::npos) << "twice: " << line;
    }
  }
  EXPECT_NE(result.out.find("number of files = 2\n"), std::string::npos) << tail(result.out);
  expect_normal_result(result);
}

TEST_F(hostile_folder_test, fifo_at_the_answer_file_does_not_stop_the_run) {
  ASSERT_EQ(::mkfifo((run_folder() / "key.select.txt").c_str(), 0644), 0);
  planted({"key.select.txt"});

  program_result result = run();

  expect_normal_result(result);
}

TEST_F(hostile_folder_test, text_that_is_a_link_to_a_file_outside_is_read_and_never_written) {
  write_file(outside() / "gamma_source.txt", "wombat echidna\n");
  fs::create_symlink(outside() / "gamma_source.txt", texts() / "gamma.txt");

  program_result result = run();

  expect_normal_result(result, {"zebrafish", "pangolin", "wombat", "echidna"});
}

// ---------------------------------------------------------------------------
// A plain file where a working folder belongs.

struct plain_file_case {
  std::string name;
  std::string screen;
};

void PrintTo(const plain_file_case& c, std::ostream* out) { *out << "a plain file at " << c.name; }

class plain_file_at_folder_name_test : public hostile_folder_test,
                                       public ::testing::WithParamInterface<plain_file_case> {};

TEST_P(plain_file_at_folder_name_test, ends_at_the_screen_and_keeps_the_file) {
  const plain_file_case& c = GetParam();
  const std::string bytes = "the user's own file named " + c.name + "\n";
  write_file(run_folder() / c.name, bytes);

  program_result result = run();

  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.ends_with(c.screen + "\n\n<...> any key to continue and end\n")) << tail(result.out);
  EXPECT_EQ(result.out.find("Indexing is done."), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run_folder() / c.name)));
  EXPECT_EQ(read_file(run_folder() / c.name), bytes);
}

INSTANTIATE_TEST_SUITE_P(names, plain_file_at_folder_name_test,
                         ::testing::Values(plain_file_case{"htm_out", "subfolders htm_in, htm_out must be created"},
                                           plain_file_case{"txt_wrk", "Subfolder txt_wrk must be created."}),
                         [](const ::testing::TestParamInfo<plain_file_case>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Texts at the limits.

TEST_F(hostile_folder_test, word_of_twenty_megabytes_is_indexed) {
  std::mt19937 random(20);
  std::string word(std::size_t{20} << 20, 'a');
  for (char& c : word) c = static_cast<char>('a' + random() % 26);
  write_file(texts() / "beta.txt", word + "\n");

  program_result result = run();

  expect_normal_result(result, {"zebrafish", word});
}

// The page made from a text is named as the text up to ".txt", then ".htm";
// its normalised copy the same with "_01.htm". A text whose copy's name would
// be longer than 255 bytes is taken in under a shorter name, with a line that
// says so; the others keep their names.
TEST_F(hostile_folder_test, text_names_too_long_for_their_pages_are_shortened_with_a_line) {
  struct long_name {
    char letter;
    std::size_t length;  // of the whole name, ".txt" included
    std::string word;
  };
  const long_name cases[] = {{'a', 251, "kestrel"}, {'b', 252, "heron"}, {'c', 253, "plover"}, {'d', 255, "osprey"}};
  for (const long_name& c : cases) write_file(texts() / (std::string(c.length - 4, c.letter) + ".txt"), c.word + "\n");

  program_result result = run();

  const std::string said = "txt_in: a text whose name is too long for the pages made from it is taken in as ";
  std::vector<std::string> words = {"zebrafish", "pangolin"};
  for (const long_name& c : cases) {
    words.push_back(c.word);
    const std::size_t base = c.length - 4;
    const bool too_long = base + std::string("_01.htm").size() > 255;
    std::size_t at = result.out.find(said + c.letter);
    EXPECT_EQ(at != std::string::npos, too_long) << "name of " << c.length << " bytes";
    if (at == std::string::npos) continue;
    std::size_t start = at + said.size();
    std::string shorter = result.out.substr(start, result.out.find('\n', start) - start);
    EXPECT_TRUE(shorter.ends_with(".txt")) << shorter;
    EXPECT_LE(shorter.size() - 4 + 7, 255u) << shorter;
    EXPECT_LT(shorter.size(), c.length) << shorter;
  }
  expect_normal_result(result, words);
}

}  // namespace
}  // namespace docbase::testing
