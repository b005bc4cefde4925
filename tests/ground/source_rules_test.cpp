// Rules of the source tree, read from the sources themselves: includes run
// only downward through the layers, no two modules include each other, the
// door is the only code that asks the system for files and folders, and only
// the work files' layer names a work file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace docbase {
namespace {

namespace fs = std::filesystem;

struct source_file {
  std::string path;  // below src/, such as "records/word_tables.cpp"
  std::string text;
};

std::vector<source_file> sources() {
  std::vector<source_file> files;
  const fs::path root = fs::path(DOCBASE_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.push_back({fs::relative(entry.path(), root).generic_string(),
                     std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
  }
  std::sort(files.begin(), files.end(), [](const source_file& a, const source_file& b) { return a.path < b.path; });
  return files;
}

// The project headers a file includes ("folder/name.h").
std::vector<std::string> includes_of(const std::string& text) {
  std::vector<std::string> included;
  const std::string directive = "#include \"";
  for (std::size_t at = text.find(directive); at != std::string::npos; at = text.find(directive, at + 1)) {
    std::size_t start = at + directive.size();
    included.push_back(text.substr(start, text.find('"', start) - start));
  }
  return included;
}

std::string folder_of(const std::string& path) { return path.substr(0, path.find('/')); }

// A module is a header with its .cpp files: "ground/disk" holds disk.h,
// disk.cpp, its platform file disk_posix.cpp and its internal header.
std::string module_of(const std::string& path) {
  std::string stem = path.substr(0, path.rfind('.'));
  for (const std::string part : {"_posix", "_internal"})
    if (stem.ends_with(part)) stem.resize(stem.size() - part.size());
  return stem;
}

TEST(source_rules, includes_run_only_downward) {
  // The driver on top, the stages below it, the interpreter and working
  // folders below them, the work files of the road below those, the ground
  // floor at the bottom.
  const std::map<std::string, int> layer = {{"run", 4},       {"pages", 3},      {"records", 3}, {"output", 3},
                                            {"workspace", 2}, {"work_files", 1}, {"ground", 0}};
  std::vector<source_file> files = sources();
  ASSERT_GT(files.size(), 30u);
  for (const source_file& file : files) {
    const std::string from = folder_of(file.path);
    ASSERT_TRUE(layer.contains(from)) << file.path;
    for (const std::string& included : includes_of(file.text)) {
      const std::string to = folder_of(included);
      ASSERT_TRUE(layer.contains(to)) << file.path << " includes " << included;
      EXPECT_TRUE(from == to || layer.at(to) < layer.at(from)) << file.path << " includes " << included;
      EXPECT_TRUE(fs::exists(fs::path(DOCBASE_SOURCE_DIR) / "src" / included)) << included;
    }
  }
}

TEST(source_rules, no_two_modules_include_each_other) {
  std::map<std::string, std::set<std::string>> uses;
  for (const source_file& file : sources())
    for (const std::string& included : includes_of(file.text))
      if (module_of(included) != module_of(file.path)) uses[module_of(file.path)].insert(module_of(included));
  // A depth-first walk finds any cycle, of whatever length.
  std::map<std::string, int> state;  // 1: on the walk, 2: done
  std::vector<std::string> walk;
  std::function<void(const std::string&)> visit = [&](const std::string& module) {
    state[module] = 1;
    walk.push_back(module);
    for (const std::string& used : uses[module]) {
      if (state[used] == 1) {
        std::string cycle;
        for (auto it = std::find(walk.begin(), walk.end(), used); it != walk.end(); ++it) cycle += *it + " -> ";
        ADD_FAILURE() << "modules include each other: " << cycle << used;
      } else if (state[used] == 0) {
        visit(used);
      }
    }
    walk.pop_back();
    state[module] = 2;
  };
  for (const auto& [module, used] : uses)
    if (state[module] == 0) visit(module);
}

// Every header belongs to a module with code of its own.
TEST(source_rules, every_header_has_its_own_code) {
  std::set<std::string> code;
  std::vector<std::string> headers;
  for (const source_file& file : sources()) {
    if (file.path.ends_with(".cpp")) code.insert(module_of(file.path));
    if (file.path.ends_with(".h")) headers.push_back(file.path);
  }
  for (const std::string& header : headers) EXPECT_TRUE(code.contains(module_of(header))) << header;
}

// The door is the only code that asks the system for files and folders: no
// other file includes the headers that declare such calls (the console's
// platform file reads and writes the terminal only), and none calls the C
// library's file functions or the system's by their global names.
TEST(source_rules, only_the_door_calls_the_system_for_files) {
  const std::set<std::string> door = {"ground/disk.h", "ground/disk.cpp", "ground/disk_internal.h",
                                      "ground/disk_posix.cpp"};
  const std::vector<std::string> headers = {"<filesystem>", "<fstream>", "<dirent.h>", "<fcntl.h>",
                                            "<sys/stat.h>", "<stdio.h>", "<unistd.h>"};
  const std::vector<std::string> calls = {
      "fopen(",     "freopen(",    "tmpfile(",  "std::remove(", "std::rename(", "::open(",    "::openat(", "::creat(",
      "::unlink(",  "::unlinkat(", "::remove(", "::rename(",    "::link(",      "::symlink(", "::mkdir(",  "::rmdir(",
      "::opendir(", "::stat(",     "::lstat(",  "::truncate(",  "::ftruncate(", "::getcwd(",  "::chdir(",  "::mkfifo("};
  auto is_name_byte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (const source_file& file : sources()) {
    if (door.contains(file.path)) continue;
    for (const std::string& header : headers) {
      if (header == "<unistd.h>" && file.path == "ground/console_posix.cpp") continue;
      EXPECT_EQ(file.text.find("#include " + header), std::string::npos) << file.path << " includes " << header;
    }
    EXPECT_EQ(file.text.find("std::filesystem"), std::string::npos) << file.path;
    for (const std::string& call : calls)
      for (std::size_t at = file.text.find(call); at != std::string::npos; at = file.text.find(call, at + 1)) {
        // disk::remove( and a member named open( are the door's and no
        // system's: a name stands right before them.
        bool scoped = call.starts_with("::") || call.starts_with("std::");
        bool qualified_by_a_name = call.starts_with("::") && at > 0 && is_name_byte(file.text[at - 1]);
        bool part_of_a_name = !scoped && at > 0 && (is_name_byte(file.text[at - 1]) || file.text[at - 1] == '.');
        EXPECT_TRUE(qualified_by_a_name || part_of_a_name)
            << file.path << ": " << file.text.substr(at >= 20 ? at - 20 : 0, 50);
      }
  }
}

// The names of the work files as the layer's headers declare them: each
// `inline constexpr std::string_view ..._file_name = "name";` or
// `..._file_prefix = "prefix";`, as spelled in the source.
std::vector<std::string> work_file_names(const std::vector<source_file>& files) {
  std::vector<std::string> names;
  const std::string declaration = "inline constexpr std::string_view ";
  for (const source_file& file : files) {
    if (folder_of(file.path) != "work_files" || !file.path.ends_with(".h")) continue;
    for (std::size_t at = file.text.find(declaration); at != std::string::npos;
         at = file.text.find(declaration, at + 1)) {
      const std::size_t name_start = at + declaration.size();
      const std::size_t name_end = file.text.find_first_of(" =", name_start);
      const std::string constant = file.text.substr(name_start, name_end - name_start);
      if (!constant.ends_with("_file_name") && !constant.ends_with("_file_prefix")) continue;
      const std::size_t open = file.text.find('"', name_end);
      names.push_back(file.text.substr(open + 1, file.text.find('"', open + 1) - open - 1));
    }
  }
  return names;
}

// A stage names a work file only through the layer: no text outside
// work_files/ begins with the name of a work file. (The command lines that
// write a listing into one, such as "dir /b page_*.htm > dir_02.txt", are the
// program's own texts and stay as they are: the name stands inside them.)
TEST(source_rules, only_the_work_files_layer_names_a_work_file) {
  const std::vector<source_file> files = sources();
  const std::vector<std::string> names = work_file_names(files);
  ASSERT_FALSE(names.empty());
  for (const std::string name : {"wrd_01.txt", "wrd_24_", "word_pages_", "dir_02.txt"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  for (const source_file& file : files) {
    if (folder_of(file.path) == "work_files") continue;
    for (const std::string& name : names)
      EXPECT_EQ(file.text.find('"' + name), std::string::npos) << file.path << " names " << name;
  }
}

}  // namespace
}  // namespace docbase
