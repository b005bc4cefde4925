// A whole run on the bundled sample texts, and a check of every link of the
// document base it leaves in htm_out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/link_check.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace docbase::testing {
namespace {

namespace fs = std::filesystem;

class output_e2e_test : public temp_folder_test {};

TEST_F(output_e2e_test, every_link_of_the_document_base_leads_to_a_file_and_an_anchor) {
  fs::copy(fs::path(DOCBASE_SOURCE_DIR) / "samples" / "txt_in", folder() / "txt_in", fs::copy_options::recursive);
  ASSERT_FALSE(fs::is_empty(folder() / "txt_in")) << "no sample texts";

  program_result result = run_program(folder(), "1111\n1");
  ASSERT_EQ(result.status, 0) << result.err;

  const fs::path output = folder() / "htm_out";
  ASSERT_TRUE(fs::is_directory(output)) << result.out;
  for (const char* name : {"files_list.htm", "index.htm", "i_1.htm", "s_1.htm", "page_01.htm"})
    EXPECT_TRUE(fs::exists(output / name)) << name << " missing from htm_out";
  std::size_t checked = 0;
  for (const std::string& broken : broken_links(output, checked)) ADD_FAILURE() << broken;
  EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace docbase::testing
