// The front door `docbase [options] TEXTS_DIR`, run as a user runs it: the
// texts folder is only read, the output is the console program's document
// base, and a failure leaves no half base and no work folder behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace docbase::testing {
namespace {

namespace fs = std::filesystem;

// Every file below a folder by its relative path, with its bytes; the date
// and time lines of the pages made equal.
std::map<std::string, std::string> tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  static const std::regex date(R"(Date \(mm-dd-yy\) = [0-9-]+)"), time(R"(Time \(h:m:s\)    = [0-9:]+)");
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_directory()) {
      files[name + "/"] = "";
      continue;
    }
    std::string bytes = read_file(entry.path());
    bytes = std::regex_replace(bytes, date, "Date (mm-dd-yy) = DATE");
    files[name] = std::regex_replace(bytes, time, "Time (h:m:s)    = TIME");
  }
  return files;
}

class front_door_test : public temp_folder_test {
 protected:
  void SetUp() override {
    temp_folder_test::SetUp();
    write_file("texts/alpha.txt", "First text with some words.\nA second line of the first text.\n");
    write_file("texts/Beta Notes.TXT", "Caf\xc3\xa9 na\xc3\xafve words\n\n    indented line\n");
    write_file("texts/notes.md", "not a text of the base\n");
    write_file("texts/sub/inner.txt", "a text in a sub-folder is not taken\n");
    texts_before_ = tree("texts");
  }
  void TearDown() override {
    EXPECT_EQ(tree("texts"), texts_before_) << "the texts folder changed";
    for (const auto& entry : fs::directory_iterator(folder()))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".docbase-")) << entry.path() << " left behind";
    temp_folder_test::TearDown();
  }

  // Runs docbase in the test's folder with the arguments and keys.
  program_result docbase(const std::string& arguments, const std::string& keys = "",
                         const std::string& environment = "") {
    const fs::path io = folder().parent_path() / (folder().filename().string() + "_io");
    fs::create_directories(io);
    write_file(io / "keys", keys);
    std::string command = "cd '" + folder().string() + "' && " + environment + " '" + DOCBASE_FRONT_DOOR_EXE + "' " +
                          arguments + " < '" + (io / "keys").string() + "' > '" + (io / "out").string() + "' 2> '" +
                          (io / "err").string() + "'";
    int raw = std::system(command.c_str());
    program_result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = read_file(io / "out");
    result.err = read_file(io / "err");
    fs::remove_all(io);
    return result;
  }

 private:
  std::map<std::string, std::string> texts_before_;
};

// The same texts through the console program, in a folder of its own, with
// the keys of a whole run and no target site.
std::map<std::string, std::string> console_program_base(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator("texts"))
    if (entry.is_regular_file() && entry.path().extension() != ".md")
      fs::copy_file(entry.path(), folder / "txt_in" / entry.path().filename(), fs::copy_options::none);
  program_result result = run_program(folder, "1111\n1");
  EXPECT_EQ(result.status, 0);
  return tree(folder / "htm_out");
}

TEST_F(front_door_test, as_console_makes_the_console_programs_document_base_and_says_where_it_is) {
  program_result result = docbase("--yes --as-console texts -o out");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // The terms of use once, accepted; plain progress lines; the last line.
  EXPECT_NE(result.out.find("Do you accept the terms of use?\n\nThe terms of use are accepted with --yes.\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("docbase: 10% build_word_tables\n"), std::string::npos) << result.out;
  EXPECT_TRUE(std::regex_search(result.out, std::regex("\ndocbase: made 9 files \\([0-9.]+ KiB\\) in [0-9.]+ s; open " +
                                                       (folder() / "out").string() +
                                                       "/files_list.htm\ndocbase: the largest page is page_01\\.htm "
                                                       "\\([0-9.]+ KiB\\)\n$")))
      << result.out;
  EXPECT_EQ(result.out.find("processed"), std::string::npos) << result.out;

  fs::create_directories("console/txt_in");
  std::map<std::string, std::string> expected = console_program_base(folder() / "console");
  ASSERT_EQ(expected.size(), 9u);
  EXPECT_EQ(tree("out"), expected);
}

// By default the texts show as written and are named as the user named them:
// in the contents page, which lists every page, and in the page titles.
TEST_F(front_door_test, names_every_text_in_the_contents_page_and_the_titles) {
  fs::create_directory("more");
  for (const char* name : {"alpha.txt", "Beta Notes.TXT"})
    fs::copy_file(fs::path("texts") / name, fs::path("more") / name);
  write_file("more/only a b.txt", "a b\n");
  program_result result = docbase("--yes more -o out");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(std::regex_search(result.out, std::regex("\ndocbase: the largest page is page_01\\.htm \\([0-9.]+ KiB; "
                                                       "page budget 2\\.0 MiB\\)\n$")))
      << result.out;
  const std::string contents = read_file("out/files_list.htm");
  EXPECT_NE(
      contents.find("<br>\r\n"
                    "<a href=\"page_01.htm\"><span id = \"page_01.htm\" >page_01.htm</span></a><br>\r\n"
                    "<a href=\"page_02.htm\"><span id = \"page_02.htm\" >page_02.htm</span></a> alpha.txt<br>\r\n"
                    "<a href=\"page_03.htm\"><span id = \"page_03.htm\" >page_03.htm</span></a> Beta Notes.TXT<br>\r\n"
                    "<a href=\"page_04.htm\"><span id = \"page_04.htm\" >page_04.htm</span></a> only a b.txt<br>\r\n"
                    "<br><br>\r\n"),
      std::string::npos)
      << contents;
  // The title is no word of the page: it stays plain text.
  EXPECT_NE(read_file("out/page_03.htm").find("<br><title>\r\n<br>Beta Notes.TXT\r\n<br></title>\r\n"),
            std::string::npos);
  EXPECT_EQ(read_file("out/page_04.htm").find("<span"), std::string::npos);
}

TEST_F(front_door_test, an_output_folder_that_is_not_empty_is_replaced_only_when_asked_and_complete) {
  write_file("out/old.htm", "an earlier base");
  program_result result = docbase("-y texts -o out");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("docbase: out: not empty"), std::string::npos) << result.err;
  EXPECT_EQ(tree("out"), (std::map<std::string, std::string>{{"old.htm", "an earlier base"}}));

  // A run that fails keeps the old base whole.
  for (const char* fault : {"write:10", "write:60", "rename:3"}) {
    SCOPED_TRACE(fault);
    result = docbase("-y --force texts -o out", "", std::string("DOCBASE_DISK_FAULT=") + fault);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("docbase: cannot "), std::string::npos) << result.err;
    EXPECT_EQ(tree("out"), (std::map<std::string, std::string>{{"old.htm", "an earlier base"}}));
  }

  result = docbase("-y --force texts -o out");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(fs::exists("out/old.htm"));
  EXPECT_TRUE(fs::exists("out/files_list.htm"));
}

TEST_F(front_door_test, without_yes_the_user_answers_the_programs_screens) {
  program_result result = docbase("texts -o out --target www.Example.org", "1111");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("<1> yes, continue\n<2> no, end\n"), std::string::npos);
  EXPECT_NE(result.out.find("FONT CONSOLAS OR LUCIDA CONSOLE"), std::string::npos);
  EXPECT_NE(result.out.find("number of files = 2\n"), std::string::npos);
  // The target site comes from the command line; no prompt asks for it.
  EXPECT_EQ(result.out.find("web address for destination search"), std::string::npos);
  EXPECT_NE(read_file("out/s_1.htm").find(" site:www.Example.org\"> www.Example.org</a>"), std::string::npos);

  // "2" at a screen: no base, a failure; also where the output's path holds
  // the markers of a developer's folder, which answer the console program's
  // screens by themselves.
  for (const char* output : {"out2", "Qopra_Vemtuks/bym_zorfa_x/out"}) {
    SCOPED_TRACE(output);
    fs::create_directories(fs::path(output).parent_path().empty() ? "." : fs::path(output).parent_path());
    result = docbase(std::string("texts -o ") + output, "12");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("docbase: "), std::string::npos);
    EXPECT_FALSE(fs::exists(output));
  }
}

TEST_F(front_door_test, exit_status_says_what_became_of_the_run) {
  struct case_ {
    std::string arguments;
    int status;
    std::string err;  // a part of standard error
  };
  fs::create_directory("empty");
  write_file("nothing_to_index/readme.md", "no text here");
  // A name that is only the extension is a text's, as it is to the console
  // program.
  write_file("only_dot_txt/.txt", "a text named by its extension alone\n");
  fs::create_directory("only_a_fifo");
  ASSERT_EQ(::mkfifo("only_a_fifo/x.txt", 0644), 0);
  fs::create_directory_symlink("texts", "texts_link");
  const std::vector<case_> cases = {
      {"--help", 0, ""},
      {"--version", 0, ""},
      {"", 2, "docbase: no texts folder given"},
      {"--bogus texts", 2, "docbase: unknown option --bogus"},
      {"texts more_texts", 2, "docbase: more than one texts folder"},
      {"texts -o", 2, "docbase: option -o needs a value"},
      {"-y no_such_folder", 1, "docbase: no_such_folder: not a folder"},
      {"-y texts -o no_such_folder/out", 1, "the folder it would be made in does not exist"},
      {"-y texts -o texts", 1, "would replace the texts"},
      // The texts folder written otherwise, reached through a link, or held
      // by the output folder: never replaced, even with --force.
      {"-y --force ./texts -o texts", 1, "would replace the texts"},
      {"-y --force texts/ -o ./texts/.", 1, "would replace the texts"},
      {"-y --force texts_link -o texts", 1, "would replace the texts"},
      {"-y --force texts -o texts/sub/..", 1, "would replace the texts"},
      {"-y --force texts -o .", 1, "would replace the texts"},
      {"-y nothing_to_index -o empty", 1, "docbase: nothing_to_index: holds no .txt file to index"},
      // The forms of the command line, as every program that reads it with
      // getopt_long takes them: -o=DIR names a folder "=DIR".
      {"-y texts -oform1", 0, ""},
      {"texts --output=form2 --yes", 0, ""},
      {"-y -o form3 -- texts", 0, ""},
      {"-y -o=form4 texts", 0, ""},
      {"-yo form5 texts", 0, ""},
      {"-y texts --output", 2, "docbase: option --output needs a value"},
      {"-y -x texts", 2, "docbase: unknown option -x"},
      {"-y texts -- more", 2, "docbase: more than one texts folder"},
      // A target site that is no web address would stand in the pages' links.
      {"-y --target 'x\"><script>alert(9)</script>' texts", 2, "not a web address"},
      {"-y --target 'a site' texts", 2, "not a web address"},
      {"-y texts -o " + std::string(300, 'n'), 1, "output path too long"},
      {"-y only_a_fifo -o empty", 1, "docbase: Subfolder txt_in is empty"},
      // The page budget and the markup.
      {"-y --max-page-size 255K texts", 2, "--max-page-size 255K: not a size of 256K or more"},
      {"-y --max-page-size 2G texts", 2, "not a size"},
      {"-y --max-page-size= texts", 2, "not a size"},
      {"-y --markup html texts", 2, "--markup html: not escape or keep"},
      {"-y --as-console --markup keep texts", 2, "--as-console takes no --max-page-size or --markup"},
      {"-y --max-page-size 262144 --markup keep texts -o form6", 0, ""},
      {"-y --max-page-size none texts -o form7", 0, ""},
      {"-y only_dot_txt -o dot_txt_base", 0, ""},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.arguments);
    program_result result = docbase(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  }
  for (const char* made : {"form1", "form2", "form3", "=form4", "form5", "form6", "form7"})
    EXPECT_TRUE(fs::exists(fs::path(made) / "files_list.htm")) << made;
  EXPECT_TRUE(docbase("--help").out.starts_with("Usage: docbase [options] TEXTS_DIR\n"));
  EXPECT_EQ(docbase("--version").out, std::string("docbase ") + DOCBASE_VERSION + "\n");
  EXPECT_TRUE(fs::is_empty("empty"));
  EXPECT_TRUE(fs::exists("dot_txt_base/page_02.htm"));
}

}  // namespace
}  // namespace docbase::testing
