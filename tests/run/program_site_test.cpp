/*
 * Tests how a program name becomes a file name, a site name and a search site, and how
 * establish_site_of reports these or stops the run. derive_site_identity is a pure mapping.
 * establish_site_of prints to the console, stores the three names in the_run(), and throws
 * run_ended after a key prompt when no prefix is found.
 */
#include "run/program_site.h"

#include <vector>

#include "ground/run_ended.h"
#include "ground/run_values.h"
#include "run/scripted_console.h"
#include "support/saved_run.h"
#include "support/temp_folder.h"

namespace docbase {
namespace {

using testing::captured_console;
using testing::saved_run;
using testing::scripted_keys;

// The file name swaps the last extension for ".exe", in any case, as with ".Bas". The site name is
// the name without that extension.
TEST(program_site_test, derived_forms_of_the_program_name) {
  struct case_ {
    const char* program_name;
    const char* program_file_name;
    const char* site_name;
    const char* program_site;
  };
  const std::vector<case_> cases = {
      {"www.example.com.cpp", "www.example.com.exe", "www.example.com", "www.example.com"},
      {"www.www.example.com.cpp", "www.www.example.com.exe", "www.www.example.com", "www.example.com"},
      {"shop.www.example.com.cpp", "shop.www.example.com.exe", "shop.www.example.com", "www.example.com"},
      {"WWW.Example.COM.Bas", "WWW.Example.COM.exe", "WWW.Example.COM", "www.example.com"},
      {"http.www.example.com.cpp", "http.www.example.com.exe", "http.www.example.com", "www.example.com"},
      {"http.example.com.cpp", "http.example.com.exe", "http.example.com", "http://example.com"},
      {"http.http.example.com.cpp", "http.http.example.com.exe", "http.http.example.com", "http://example.com"},
      {"https.example.com.cpp", "https.example.com.exe", "https.example.com", "https://example.com"},
      // "http." occurs inside "https.http.", and the http rule comes first
      {"https.http.example.com.cpp", "https.http.example.com.exe", "https.http.example.com", "http://example.com"},
      {"example.com.cpp", "example.com.exe", "example.com", ""},
      {"wwwexample.com.cpp", "wwwexample.com.exe", "wwwexample.com", ""},
  };
  // All three fields are checked for each case, so one wrong field does not hide the others.
  for (const case_& c : cases) {
    site_identity identity = derive_site_identity(c.program_name);
    EXPECT_EQ(identity.program_file_name, c.program_file_name) << c.program_name;
    EXPECT_EQ(identity.site_name, c.site_name) << c.program_name;
    EXPECT_EQ(identity.program_site, c.program_site) << c.program_name;
  }
}

// The case of the name shows which outputs are lowercased.
TEST(program_site_test, prints_name_start_path_and_site) {
  saved_run run;
  // start_path is printed as given and is only set here for the console text.
  the_run().start_path = "C:\\docs\\www.example.com.exe";
  captured_console console;
  establish_site_of("www.Example.com.cpp");
  // The expected order is name, blank line, start path, site, blank line.
  EXPECT_EQ(console.text(), "www.Example.com.cpp\n\nC:\\docs\\www.example.com.exe\nwww.example.com\n\n");
  // The file and site names keep "Example", while only program_site is lowercased.
  EXPECT_EQ(the_run().program_file_name, "www.Example.com.exe");
  EXPECT_EQ(the_run().site_name, "www.Example.com");
  EXPECT_EQ(the_run().program_site, "www.example.com");
}

// "example.com" has no www, http or https prefix, so the site is empty and the rename text
// appears.
TEST(program_site_test, name_without_prefix_shows_rename_instructions_and_ends_on_1) {
  saved_run run;
  the_run().start_path = "./example.com.exe";
  // The prompt ignores "2" and "x", ends on "1", and leaves "z" unread.
  scripted_keys keys("2x1z");
  captured_console console;
  // run_ended is thrown once "1" arrives.
  EXPECT_THROW(establish_site_of("example.com.cpp"), run_ended);
  EXPECT_EQ(console.text(),
            "example.com.cpp\n"
            "\n"
            "./example.com.exe\n"
            "\n"
            "----------------------------\n"
            "The program creates Google search queries that point to (your) website, which is summarized in the "
            "program name.\n"
            "Therefore, you must rename the program according to the name of (your) website, but the condition is "
            "that the\n"
            "new program name begins with www...(like www.example.com.exe), http...(like http.example.com.exe, or "
            "https...(like https.example.com.exe)\n"
            "BE CAREFUL AND COPY AND RENAME THE PROGRAM ACCORDING TO THE INSTRUCTIONS!\n"
            "----------------------------\n"
            "\n"
            "<1> = continue and end\n");
  // "2" and "x" were passed over; the key after "1" is still waiting.
  EXPECT_EQ(poll_key(), "z");
}

}  // namespace
}  // namespace docbase
