#pragma once
// The block that advertises the maker's programs: the body of the promotional
// page (page 1 of the document base) and a part of every key-word index page.

#include "ground/record_file.h"

namespace docbase {

// The eighteen lines, from a "<br>" line to a "<br>" line, with the links to
// the maker's two web sites.
void write_promotional_block(record_writer& page);

}  // namespace docbase
