// Sorts one million lines like those of the word sort of build_word_tables
// (the key and a quote, the page, line, word, a quote, column and place), the
// program's largest sort, as that stage sorts them (external_sort in byte
// order, runs of the run's sort_run_bytes), and the same lines with
// `LC_ALL=C sort`, and prints both times and their ratio:
//   sort_bench [lines]
// Works in a fresh folder under the system's temporary folder.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ground/bytes.h"
#include "ground/coded_file.h"
#include "ground/external_sort.h"
#include "ground/record_file.h"
#include "ground/run_values.h"

namespace {

namespace fs = std::filesystem;

// splitmix64: the same lines on every platform.
struct random_source {
  std::uint64_t state = 20240601;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
};

// Lines of the word sort's layout: the key and a quote, the page (four bytes
// of code), the line (five), the word and a quote, the column (three) and the
// place in wrd_01.txt (five); the words drawn with Zipf-like frequencies, some
// capitalised.
void write_lines(const char* name, std::size_t lines) {
  random_source random;
  const char* syllables[] = {"ka", "lo", "mi", "ne", "su", "ta", "ri", "vo", "el", "an", "or", "ux"};
  docbase::record_writer file;
  file.open_for_output(name);
  std::string line;
  for (std::size_t i = 0; i < lines; ++i) {
    std::size_t rank = 1 + random.below(1 + random.below(50000));
    std::string word;
    for (std::size_t r = rank; r > 0; r /= 12) word += syllables[r % 12];
    if (random.below(10) == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    line = docbase::lower_ascii(word);
    line += '"';
    docbase::append_code(line, 1 + random.below(1000), 4);
    docbase::append_code(line, 1 + random.below(300), 5);
    line += word;
    line += '"';
    docbase::append_code(line, 1 + random.below(120), 3);
    docbase::append_code(line, i, 5);
    file.write_line(line);
  }
  file.close();
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string without_cr(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::erase(bytes, '\r');
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t lines = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  std::string pattern = (fs::temp_directory_path() / "sort_bench_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  fs::path folder = pattern;
  fs::current_path(folder);

  write_lines("word_sort.txt", lines);
  std::printf("%zu lines, %.1f MB\n", lines, static_cast<double>(fs::file_size("word_sort.txt")) / 1e6);

  auto start = std::chrono::steady_clock::now();
  {
    docbase::sort_plan plan;
    plan.order = docbase::line_order::bytes;
    plan.run_bytes = docbase::run_limits{}.sort_run_bytes;
    plan.run_name = [](std::size_t run) { return "word_run_" + std::to_string(run) + ".txt"; };
    docbase::external_sort sorter(plan);
    docbase::record_reader input;
    input.open_for_reading("word_sort.txt");
    while (!input.at_end_of_file()) sorter.add(input.read_line());
    docbase::record_writer output;
    output.open_for_output("sorted.txt");
    sorter.finish([&](std::string_view line) {
      output.write_line(line);
      return true;
    });
    output.close();
  }
  double ours = seconds_since(start);

  start = std::chrono::steady_clock::now();
  int status = std::system("LC_ALL=C sort word_sort.txt -o c_sort.txt");
  double theirs = seconds_since(start);

  bool same = status == 0 && without_cr("sorted.txt") == without_cr("c_sort.txt");
  std::printf("external_sort    %7.3f s\n", ours);
  std::printf("LC_ALL=C sort    %7.3f s\n", theirs);
  std::printf("ratio            %7.2f\n", ours / theirs);
  std::printf("same order       %s\n", same ? "yes" : "NO");

  fs::current_path(folder.parent_path());
  fs::remove_all(folder);
  return same ? 0 : 1;
}
