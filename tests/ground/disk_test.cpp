#include "ground/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "ground/record_file.h"
#include "support/temp_folder.h"

namespace docbase {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// A run folder "run" inside the test's folder, and beside it a decoy folder
// that no operation in the run folder may change.
class disk_test : public testing::temp_folder_test {
 protected:
  void SetUp() override {
    temp_folder_test::SetUp();
    outside_ = folder() / "decoy";
    write_file(outside_ / "keep.txt", "decoy bytes");
    write_file(outside_ / "inner" / "deep.txt", "deep decoy");
    fs::create_directory("run");
    fs::current_path("run");
    disk::forget_made_entries();
  }
  void TearDown() override {
    disk::plan_fault({});
    EXPECT_EQ(read_file(outside_ / "keep.txt"), "decoy bytes");
    EXPECT_EQ(read_file(outside_ / "inner" / "deep.txt"), "deep decoy");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside_), fs::directory_iterator()), 2);
    temp_folder_test::TearDown();
  }

  const fs::path& outside() const { return outside_; }

 private:
  fs::path outside_;
};

void write_with_door(std::string_view path, const std::string& bytes, disk::write_mode mode = disk::write_mode::anew) {
  disk::writing_file file;
  ASSERT_EQ(file.open(path, mode), 0) << path;
  file.write(bytes.data(), bytes.size());
  file.close();
}

std::string read_with_door(std::string_view path) {
  disk::reading_file file;
  if (int error = file.open(path)) return "<" + error_text(error) + ">";
  std::string bytes(1024, '\0');
  long long count = file.read(bytes.data(), bytes.size());
  if (count < 0) return "<" + error_text(static_cast<int>(-count)) + ">";
  bytes.resize(static_cast<std::size_t>(count));
  return bytes;
}

TEST_F(disk_test, paths_leave_no_tree_and_names_match_without_regard_to_case) {
  for (const char* path : {"..\\keep.txt", "\\abs.txt", "/tmp/abs.txt", "C:\\x.txt", "c:x", "a\\..\\..\\keep.txt"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(disk::within_tree(path));
    EXPECT_EQ(disk::status(path).kind, entry_kind::missing);
    disk::writing_file file;
    EXPECT_NE(file.open(path, disk::write_mode::anew), 0);
  }
  EXPECT_FALSE(disk::within_tree(std::string_view("a\0b", 3)));
  EXPECT_EQ(disk::status("").kind, entry_kind::folder);

  write_file("Htm_In/Page_01.htm", "page");
  EXPECT_EQ(read_with_door("HTM_IN\\page_01.HTM"), "page");
  EXPECT_EQ(read_with_door(".\\htm_in\\.\\Page_01.htm"), "page");
  // Names made by the door, and by another program since, are found at once.
  for (int i = 0; i < 50; ++i) write_with_door("htm_in\\f_" + std::to_string(i) + ".txt", "");
  write_file("Htm_In/Outside.TXT", "made by another program");
  EXPECT_EQ(read_with_door("htm_in\\outside.txt"), "made by another program");
  write_with_door("htm_in\\Made_Here.txt", "here");
  EXPECT_EQ(read_with_door("HTM_IN\\MADE_HERE.TXT"), "here");
  EXPECT_EQ(disk::remove("htm_in\\made_here.txt"), 0);
  EXPECT_EQ(disk::status("htm_in\\MADE_HERE.TXT").kind, entry_kind::missing);
  // A name as written where none matches; a case change by rename keeps the
  // name as written.
  write_with_door("htm_in\\New.txt", "new");
  EXPECT_TRUE(fs::exists("Htm_In/New.txt"));
  EXPECT_EQ(disk::rename("htm_in\\new.txt", "htm_in\\NEW.txt"), 0);
  EXPECT_TRUE(fs::exists("Htm_In/NEW.txt"));
  EXPECT_FALSE(fs::exists("Htm_In/New.txt"));
}

// The door's names of a folder are never older than the folder: what another
// program changed is seen even with the folder's modification time set back
// to the one the door knew, as a change within one tick of the clock leaves
// it; after the door's own change as well as after a reading of its own.
TEST_F(disk_test, a_folder_changed_behind_the_doors_back_is_seen_with_its_time_set_back) {
  fs::create_directory("htm_in");
  write_with_door("htm_in\\Page_A.htm", "a");
  auto modified = [] {
    struct stat status {};
    EXPECT_EQ(::stat("htm_in", &status), 0);
    return status.st_mtim;
  };
  auto set_back = [](const timespec& time) {
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, "htm_in", times, 0), 0);
  };
  // The door reads the folder's names to find a name in another case.
  EXPECT_EQ(disk::status("htm_in\\PAGE_A.HTM").name, "Page_A.htm");
  timespec known = modified();
  fs::rename("htm_in/Page_A.htm", "htm_in/page_A.HTM");
  write_file("htm_in/Page_B.htm", "b");
  set_back(known);
  EXPECT_EQ(disk::status("htm_in\\Page_A.htm").name, "page_A.HTM");
  EXPECT_EQ(read_with_door("htm_in\\PAGE_B.HTM"), "b");
  // The door writes into the file another program made, under its name.
  write_with_door("htm_in\\page_b.htm", "b again");
  write_with_door("htm_in\\Made_Here.htm", "made");
  known = modified();
  fs::rename("htm_in/Page_B.htm", "htm_in/PAGE_b.htm");
  write_file("htm_in/Page_C.htm", "c");
  set_back(known);
  EXPECT_EQ(read_with_door("htm_in\\page_b.htm"), "b again");
  write_with_door("htm_in\\PAGE_C.HTM", "c again");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("htm_in")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Made_Here.htm", "PAGE_b.htm", "Page_C.htm", "page_A.HTM"}));
  EXPECT_EQ(read_file("htm_in/Page_C.htm"), "c again");
}

// A link to a folder is an entry of its own: nothing goes into it, and
// removing it removes the link.
TEST_F(disk_test, a_link_to_a_folder_is_never_entered) {
  fs::create_directory_symlink(outside(), "work");
  EXPECT_EQ(disk::status("work").kind, entry_kind::link);
  EXPECT_EQ(disk::status("work\\keep.txt").kind, entry_kind::missing);
  EXPECT_EQ(read_with_door("work\\keep.txt"), "<Not a directory>");
  disk::writing_file file;
  EXPECT_EQ(file.open("work\\keep.txt", disk::write_mode::anew), ENOTDIR);
  EXPECT_EQ(disk::make_folder("work"), EEXIST);
  EXPECT_EQ(disk::make_folder("work\\new"), ENOTDIR);
  std::vector<listed_entry> entries;
  EXPECT_EQ(disk::list("work", entries), ENOTDIR);
  EXPECT_EQ(disk::remove_folder("work"), ENOTDIR);
  EXPECT_EQ(disk::remove_tree("work"), 0);
  EXPECT_EQ(disk::remove("work\\keep.txt"), ENOTDIR);
  EXPECT_EQ(disk::remove("work"), 0);
  EXPECT_FALSE(fs::is_symlink("work"));
}

// A folder tree removal takes links out of the tree, never what they lead to.
TEST_F(disk_test, a_tree_removal_never_leaves_the_tree) {
  write_file("tree/a/b/c.txt", "c");
  fs::create_directory_symlink(outside(), "tree/a/to_folder");
  fs::create_symlink(outside() / "keep.txt", "tree/to_file.txt");
  fs::create_hard_link(outside() / "keep.txt", "tree/a/second_name.txt");
  ::mkfifo("tree/fifo.txt", 0644);
  EXPECT_EQ(disk::remove_tree("TREE"), 0);
  EXPECT_FALSE(fs::exists("tree"));
}

// Writing never goes through another name: a link, a second hard link or a
// special file at the name is replaced by a new file of its own.
TEST_F(disk_test, writing_replaces_links_second_names_and_special_files) {
  fs::create_symlink(outside() / "keep.txt", "symlink.txt");
  fs::create_hard_link(outside() / "keep.txt", "hard_link.txt");
  ASSERT_EQ(::mkfifo("fifo.txt", 0644), 0);
  fs::create_symlink(outside() / "keep.txt", "appended.txt");
  for (const char* name : {"symlink.txt", "hard_link.txt", "fifo.txt"}) {
    SCOPED_TRACE(name);
    write_with_door(name, "run's own");
    EXPECT_EQ(fs::symlink_status(name).type(), fs::file_type::regular);
    EXPECT_EQ(fs::hard_link_count(name), 1u);
    EXPECT_EQ(read_file(name), "run's own");
  }
  write_with_door("appended.txt", "appended", disk::write_mode::append);
  EXPECT_EQ(read_file("appended.txt"), "appended");
  // A file of its own is written in place, cut to its new length.
  write_with_door("own.txt", "a longer first content");
  write_with_door("own.txt", "short");
  EXPECT_EQ(read_file("own.txt"), "short");
  write_with_door("own.txt", "+", disk::write_mode::append);
  EXPECT_EQ(read_file("own.txt"), "short+");
}

std::size_t open_handles() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Finished pages go to the disk when closed: whatever happens to them while
// they are on their way (moved, removed, written again), every byte stays as
// written, and letting go of them gives back every handle the door kept.
TEST_F(disk_test, finished_pages_keep_their_bytes_on_their_way_to_the_disk) {
  const std::uint64_t room = disk::set_page_cache_room(0);
  // The handle the door keeps for the whole process (its watch on folders)
  // is opened first.
  EXPECT_EQ(disk::status("NOT_HERE.HTM").kind, entry_kind::missing);
  const std::size_t handles_before = open_handles();
  for (int page = 0; page < 20; ++page) {
    disk::writing_file file;
    const std::string name = "page_" + std::to_string(page) + ".htm";
    ASSERT_EQ(file.open(name, disk::write_mode::anew), 0);
    file.mark_finished_page();
    const std::string bytes(1000 + page, static_cast<char>('a' + page));
    file.write(bytes.data(), bytes.size());
    file.close();
  }
  EXPECT_EQ(disk::rename("page_19.htm", "moved.htm"), 0);
  EXPECT_EQ(disk::remove("page_18.htm"), 0);
  write_with_door("page_17.htm", "written again");
  disk::let_go_of_finished_pages();
  EXPECT_EQ(open_handles(), handles_before);
  EXPECT_EQ(read_file("page_0.htm"), std::string(1000, 'a'));
  EXPECT_EQ(read_file("page_16.htm"), std::string(1016, 'q'));
  EXPECT_EQ(read_file("page_17.htm"), "written again");
  EXPECT_FALSE(fs::exists("page_18.htm"));
  EXPECT_EQ(read_file("moved.htm"), std::string(1019, 't'));
  disk::set_page_cache_room(room);
}

// The texts of txt_in may be links to regular files; nothing else is read
// through a link, and no special file is opened.
TEST_F(disk_test, reading_goes_through_a_link_only_to_a_text) {
  fs::create_directory("txt_in");
  fs::create_symlink(outside() / "keep.txt", "txt_in/linked.txt");
  fs::create_symlink("/dev/zero", "txt_in/zero.txt");
  fs::create_directory_symlink(outside(), "txt_in/folder.txt");
  ASSERT_EQ(::mkfifo("txt_in/fifo.txt", 0644), 0);
  fs::create_symlink(outside() / "keep.txt", "linked.txt");
  EXPECT_EQ(read_with_door("txt_in\\linked.txt"), "decoy bytes");
  EXPECT_TRUE(disk::is_readable_file("txt_in\\linked.txt"));
  EXPECT_EQ(read_with_door("txt_in\\zero.txt"), "<not a regular file>");
  EXPECT_EQ(read_with_door("txt_in\\folder.txt"), "<not a regular file>");
  EXPECT_EQ(read_with_door("txt_in\\fifo.txt"), "<not a regular file>");
  EXPECT_EQ(read_with_door("linked.txt"), "<a symbolic link, which is not followed>");
  EXPECT_TRUE(disk::is_input("TXT_IN\\linked.txt"));
  EXPECT_FALSE(disk::is_input("linked.txt"));
  EXPECT_FALSE(disk::is_input("txt_in\\a\\b.txt"));
  std::vector<listed_entry> entries;
  ASSERT_EQ(disk::list("txt_in", entries), 0);
  EXPECT_EQ(entries.size(), 4u);
  for (const listed_entry& entry : entries)
    EXPECT_EQ(entry.kind, entry.name == "fifo.txt" ? entry_kind::special : entry_kind::link) << entry.name;
}

TEST_F(disk_test, planned_faults_fail_the_nth_operation) {
  disk::plan_fault({disk::fault_kind::write, 2, ENOSPC});
  disk::writing_file file;
  ASSERT_EQ(file.open("full.txt", disk::write_mode::anew), 0);
  file.write("a", 1);
  try {
    file.write("b", 1);
    ADD_FAILURE() << "the second write went through";
  } catch (const disk_fault& fault) {
    EXPECT_EQ(fault.message(), "cannot write full.txt: No space left on device");
  }
  file.close();

  disk::plan_fault({disk::fault_kind::create, 1, EDQUOT});
  EXPECT_THROW(file.open("quota.txt", disk::write_mode::anew), disk_fault);

  // A read error of a file the run reads ends the run.
  write_file("work.txt", "line\r\n");
  disk::plan_fault({disk::fault_kind::read, 1, EIO});
  record_reader work;
  work.open_for_reading("work.txt");
  try {
    work.read_line();
    ADD_FAILURE() << "the read went through";
  } catch (const disk_fault& fault) {
    EXPECT_EQ(fault.message(), "cannot read work.txt: Input/output error");
  }
}

// A fault met in a destructor waits for the next call of check_faults.
TEST_F(disk_test, a_fault_on_the_way_out_of_a_scope_is_kept) {
  disk::plan_fault({disk::fault_kind::write, 1, EIO});
  {
    record_writer out;
    out.open_for_output("late.txt");
    out.write_line("never flushed before the end of the scope");
  }
  EXPECT_THROW(disk::check_faults(), disk_fault);
  EXPECT_NO_THROW(disk::check_faults());
}

TEST_F(disk_test, the_entries_a_run_made_are_known_files_first) {
  write_file("before.txt", "not the run's");
  ASSERT_EQ(disk::make_folder("made"), 0);
  write_with_door("made\\one.txt", "1");
  write_with_door("made\\two.txt", "2");
  write_with_door("top.txt", "t");
  EXPECT_EQ(disk::rename("made\\two.txt", "moved.txt"), 0);
  EXPECT_EQ(disk::remove("top.txt"), 0);
  EXPECT_EQ(disk::made_entries(), (std::vector<std::string>{"made/one.txt", "moved.txt", "made"}));
  EXPECT_EQ(disk::remove_tree("made"), 0);
  EXPECT_EQ(disk::made_entries(), (std::vector<std::string>{"moved.txt"}));
}

}  // namespace
}  // namespace docbase
