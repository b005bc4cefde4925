/*
 * Tests the console prompts and the disk-fault message with scripted keys and captured output.
 * choice_prompt passes on "1" and throws run_ended on "2" or when input runs out, unless the
 * current folder counts as a developer folder. confirm_end_prompt waits for "1" whatever the
 * folder. The any-key prompts take one key, and only the end variant throws.
 */
#include "ground/prompts.h"

#include <cerrno>
#include <filesystem>

#include "ground/console.h"
#include "ground/run_ended.h"
#include "ground/run_values.h"
#include "run/scripted_console.h"
#include "support/temp_folder.h"

namespace docbase {
namespace {

using testing::captured_console;
using testing::scripted_keys;

// Runs in a temporary folder so enter can change the current folder for the developer-folder
// cases.
class prompts_test : public testing::temp_folder_test {
 protected:
  // Makes a sub-folder of the test folder the current folder.
  void enter(const std::string& name) {
    // create_directory does nothing if the folder already exists, so a repeated name still works.
    std::filesystem::create_directory(name);
    std::filesystem::current_path(name);
  }
};

TEST_F(prompts_test, choice_prints_its_lines_once_and_drops_keys_other_than_1_and_2) {
  // "3", a letter, Enter, an arrow key's bytes, then "1"; "z" is left waiting.
  scripted_keys keys("3a\r\n\x1b[A1z");
  captured_console console;
  // The prompt lines are printed once, even though five keys are passed over before "1".
  choice_prompt("<1> continue", "<2> end");
  EXPECT_EQ(console.text(), "<1> continue\n<2> end\n");
  // The key after "1" is still unread, so the prompt took no more keys than it needed.
  EXPECT_EQ(poll_key(), "z");
}

TEST_F(prompts_test, choice_ends_the_run_on_2_and_when_the_keys_run_out) {
  // The empty script shows that running out of input ends the run, the same as "2".
  for (const char* typed : {"x2", "x", ""}) {
    scripted_keys keys(typed);
    captured_console console;
    EXPECT_THROW(choice_prompt("<1> continue", "<2> end"), run_ended) << typed;
  }
}

// The folder name mixes case and separators, and choice_prompt is still expected to return without
// reading a key.
TEST_F(prompts_test, developer_folder_answers_1_by_itself_even_to_2) {
  enter("Qopra_VEMTUKS-and-bym_Zorfa_test");
  for (const char* typed : {"2", ""}) {
    scripted_keys keys(typed);
    captured_console console;
    EXPECT_NO_THROW(choice_prompt("<1> continue", "<2> end")) << typed;
  }
}

// This name has only one of the markers found in the developer folder name, so "2" ends the run as
// usual.
TEST_F(prompts_test, one_marker_alone_is_no_developer_folder) {
  enter("qopra_vemtuks_only");
  scripted_keys keys("2");
  captured_console console;
  EXPECT_THROW(choice_prompt("<1> continue", "<2> end"), run_ended);
}

// The folder name holds both markers, yet confirm_end_prompt still passes over "2" and "x" and
// waits for "1".
TEST_F(prompts_test, failure_prompts_ignore_the_developer_folder) {
  enter("qopra_vemtuks_bym_zorfa_");
  scripted_keys keys("2x1z");
  captured_console console;
  EXPECT_THROW(confirm_end_prompt(), run_ended);
  EXPECT_EQ(console.text(), "<1> = continue and end\n");
  // Only "1" ended it: "2" and "x" were passed over.
  EXPECT_EQ(poll_key(), "z");
}

TEST_F(prompts_test, any_key_end_prompt_ends_on_any_key) {
  // An escape sequence, a digit and no input at all each end the run.
  for (const char* typed : {"\x1b[A", "3", ""}) {
    scripted_keys keys(typed);
    captured_console console;
    EXPECT_THROW(any_key_end_prompt(), run_ended);
    EXPECT_EQ(console.text(), "<...> any key to continue and end\n");
  }
}

// any_key_prompt takes exactly one key and returns, and an empty script also lets it return
// instead of throwing.
TEST_F(prompts_test, any_key_prompt_returns_on_a_key_or_at_the_end_of_the_keys) {
  {
    scripted_keys keys("ab");
    captured_console console;
    any_key_prompt();
    EXPECT_EQ(console.text(), "<...> any key to continue\n");
    EXPECT_EQ(poll_key(), "b");
  }
  scripted_keys keys("");
  captured_console console;
  EXPECT_NO_THROW(any_key_prompt());
}

// With keep_open the pipe never reaches end of input, so poll_key must return "" at once instead
// of blocking.
TEST_F(prompts_test, poll_key_returns_at_once_when_no_key_is_waiting) {
  scripted_keys keys("", /*keep_open=*/true);
  EXPECT_EQ(poll_key(), "");
  EXPECT_FALSE(input_ended());
  // wait_for_input returns here even though no key is waiting.
  wait_for_input();
  EXPECT_EQ(poll_key(), "");
}

// The message that ends a run on a fault of the disk: a separator, the file
// and the system's reason, what became of the run, a blank line.
TEST(disk_fault_message, is_framed_and_names_the_file_and_the_reason) {
  captured_console console;
  // ENOSPC gives the system's reason text, which the message places after the operation and the
  // file name.
  show_disk_fault(disk_fault{"write", "wrd_01.txt", ENOSPC});
  EXPECT_EQ(console.text(),
            "\n"
            "----------------------------\n"
            "cannot write wrd_01.txt: No space left on device\n"
            "The run has ended; the files it made are removed.\n"
            "\n");
}

}  // namespace
}  // namespace docbase
