#pragma once
// The check of every local link of a document base: each href that does not
// lead to the web names a file of the base and, with a fragment, an element
// of that file with that id.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace docbase::testing {

// The values of every attribute named name in the page, blanks allowed
// around the equals sign (as the contents page writes its ids); the name must
// not follow a letter, "_" or "-".
inline std::vector<std::string> attribute_values(const std::string& page, const std::string& name) {
  std::vector<std::string> values;
  auto is_name_byte = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-'; };
  for (std::size_t at = page.find(name); at != std::string::npos; at = page.find(name, at + 1)) {
    if (at > 0 && is_name_byte(page[at - 1])) continue;
    std::size_t i = at + name.size();
    while (i < page.size() && (page[i] == ' ' || page[i] == '\t' || page[i] == '\r' || page[i] == '\n')) ++i;
    if (i >= page.size() || page[i] != '=') continue;
    ++i;
    while (i < page.size() && (page[i] == ' ' || page[i] == '\t' || page[i] == '\r' || page[i] == '\n')) ++i;
    if (i >= page.size() || page[i] != '"') continue;
    std::size_t end = page.find('"', i + 1);
    if (end == std::string::npos) continue;
    values.push_back(page.substr(i + 1, end - i - 1));
  }
  return values;
}

// The local links of the files of the folder that lead nowhere, one message
// each; checked counts the local links looked at.
inline std::vector<std::string> broken_links(const std::filesystem::path& folder, std::size_t& checked) {
  std::map<std::string, std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) pages[entry.path().filename().string()] = read_file(entry.path());
  std::map<std::string, std::set<std::string>> ids;
  for (const auto& [name, text] : pages)
    for (const std::string& id : attribute_values(text, "id")) ids[name].insert(id);
  std::vector<std::string> broken;
  checked = 0;
  for (const auto& [name, text] : pages) {
    for (const std::string& href : attribute_values(text, "href")) {
      if (href.find("://") != std::string::npos) continue;  // the web, not the document base
      std::size_t hash = href.find('#');
      std::string file = href.substr(0, hash);
      std::string target = file.empty() ? name : file;
      ++checked;
      if (!pages.count(target)) {
        broken.push_back(name + ": link to a missing file: " + href);
        continue;
      }
      if (hash == std::string::npos) continue;
      if (!ids[target].count(href.substr(hash + 1))) broken.push_back(name + ": link to a missing anchor: " + href);
    }
  }
  return broken;
}

}  // namespace docbase::testing
