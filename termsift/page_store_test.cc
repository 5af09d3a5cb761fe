#include "page_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fd_io.h"
#include "test_text.h"

namespace termsift {
namespace {

using testing::copy_of;
using testing::page_copy;

// Pages of 1 to 300 entries, and one far larger than any block.
std::vector<page_copy> sample_pages() {
  std::vector<page_copy> pages;
  for (std::uint64_t p = 0; p < 200; ++p) {
    page_copy page{p * 3, p % 7, {}};
    const std::size_t entries = p == 150 ? 20000 : 1 + (p * 37) % 300;
    for (std::size_t e = 0; e < entries; ++e) {
      page.entries.push_back(
          {static_cast<word_id>(e * 11 + p), static_cast<std::uint16_t>(1 + (e + p) % 65535)});
    }
    pages.push_back(page);
  }
  return pages;
}

void store_all(page_store& store, const std::vector<page_copy>& pages) {
  for (const page_copy& page : pages) store.store(page.index, page.weight, page.entries);
}

std::vector<page_copy> read_all(const page_store& store) {
  std::vector<page_copy> pages;
  page_reader reader(store);
  for (counted_page page; reader.next(page);) pages.push_back(copy_of(page));
  EXPECT_FALSE(reader.failed());
  return pages;
}

TEST(PageStore, ReadsBackWhatWasStoredInMemoryOrInTheFile) {
  const std::vector<page_copy> pages = sample_pages();
  struct Case {
    std::size_t block_bytes;
    std::uint64_t resident_bytes;
    bool uses_file;
  };
  for (const Case c : {Case{kStoreBlockBytes, kResidentStoreBytes, false},
                       Case{4096, 1 << 16, true}, Case{1, 0, true}, Case{100000, 0, true}}) {
    page_store store(c.block_bytes, c.resident_bytes);
    store_all(store, pages);
    EXPECT_EQ(store.stored_pages(), pages.size());
    EXPECT_EQ(store.file() >= 0, c.uses_file) << c.block_bytes;
    EXPECT_LE(store.bytes_in_memory(), c.resident_bytes);
    EXPECT_TRUE(read_all(store) == pages) << c.block_bytes << " " << c.resident_bytes;
  }
}

TEST(PageStore, ReadersAreIndependent) {
  const std::vector<page_copy> pages = sample_pages();
  page_store store(512, 2048);
  store_all(store, pages);
  page_reader ahead(store);
  page_reader behind(store);
  counted_page a;
  counted_page b;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ASSERT_TRUE(ahead.next(a));
    EXPECT_EQ(a.index, pages[i].index);
    if (i % 2 == 1) {
      ASSERT_TRUE(behind.next(b));
      EXPECT_EQ(b.index, pages[i / 2].index);
      EXPECT_EQ(b.entries.size(), pages[i / 2].entries.size());
      EXPECT_EQ(a.entries.size(), pages[i].entries.size());  // untouched by the other reader
    }
  }
  EXPECT_FALSE(ahead.next(a));
  EXPECT_FALSE(ahead.failed());
}

// As after a temporary file could not be made or written.
TEST(PageStore, StaysInMemoryWithoutATemporaryFile) {
  const std::vector<page_copy> pages = sample_pages();
  page_store store(256, 0);
  store.stay_in_memory();
  store_all(store, pages);
  EXPECT_LT(store.file(), 0);
  EXPECT_TRUE(read_all(store) == pages);
}

// A store moves with its blocks and its temporary file; release lets go of
// both and leaves an empty store.
TEST(PageStore, MovesWithItsFileAndReleasesIt) {
  page_store store(256, 0);
  store_all(store, sample_pages());
  const int file = store.file();
  ASSERT_GE(file, 0);
  page_store moved = std::move(store);
  EXPECT_EQ(moved.file(), file);
  EXPECT_LT(store.file(), 0);  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(read_all(moved) == sample_pages());
  store = std::move(moved);
  EXPECT_TRUE(read_all(store) == sample_pages());
  store.release();
  EXPECT_EQ(store.stored_pages(), 0u);
  EXPECT_LT(store.file(), 0);
  EXPECT_TRUE(read_all(store).empty());
  EXPECT_LT(::fcntl(file, F_GETFD), 0) << "the temporary file is closed";
  store_all(store, sample_pages());
  EXPECT_TRUE(read_all(store) == sample_pages());
}

TEST(PageStore, AFileThatCannotBeReadBackIsAFailure) {
  page_store store(256, 0);
  store_all(store, sample_pages());
  ASSERT_GE(store.file(), 0);
  // The same descriptor, now on an empty file.
  const int empty = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(empty, 0);
  ASSERT_GE(::dup2(empty, store.file()), 0);
  ::close(empty);
  page_reader reader(store);
  counted_page page;
  while (reader.next(page)) {
  }
  EXPECT_TRUE(reader.failed());
  // Taking pages off the front fails the same way, and stays failed.
  EXPECT_FALSE(store.take(page));
  EXPECT_TRUE(store.take_failed());
  EXPECT_FALSE(store.take(page));
}

// Pages taken off the front while later ones are still being stored, as the
// selection that runs alongside the counting takes them: each comes back as
// stored and stays readable while more are stored, from the block being
// filled, from memory and from the file, and let go or kept as asked.
TEST(PageStore, TakesPagesWhileTheyAreStored) {
  const std::vector<page_copy> pages = sample_pages();
  struct Case {
    std::size_t block_bytes;
    std::uint64_t resident_bytes;
    std::size_t lag;  // pages stored ahead of the one taken
    bool release;
  };
  for (const Case c :
       {Case{kStoreBlockBytes, kResidentStoreBytes, 3, true}, Case{512, 2048, 0, true},
        Case{512, 2048, 0, false}, Case{512, 2048, 7, false}, Case{1, 0, 1, true},
        Case{1, 0, 0, false}, Case{4096, 0, 40, true}, Case{4096, 0, 40, false}}) {
    SCOPED_TRACE(std::to_string(c.block_bytes) + " " + std::to_string(c.lag));
    page_store store(c.block_bytes, c.resident_bytes);
    if (c.release) store.release_taken();
    std::vector<page_copy> taken;
    counted_page page;
    bool holding = false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      store.store(pages[i].index, pages[i].weight, pages[i].entries);
      // The page taken last must survive the storing of the next.
      if (holding) taken.push_back(copy_of(page));
      holding = i >= c.lag && store.take(page);
      ASSERT_EQ(holding, i >= c.lag);
    }
    if (holding) taken.push_back(copy_of(page));
    while (store.take(page)) taken.push_back(copy_of(page));
    EXPECT_FALSE(store.take_failed());
    EXPECT_TRUE(taken == pages);
    // Also while pages are taken from the block being filled, the blocks
    // kept go to the file beyond the allowance.
    EXPECT_LE(store.bytes_in_memory(), c.resident_bytes);
    // Kept pages can be read again from the start; let go ones cannot.
    page_reader reader(store);
    while (reader.next(page)) {
    }
    EXPECT_EQ(reader.failed(), c.release && store.block_count() > 1);
    if (!c.release) {
      EXPECT_TRUE(read_all(store) == pages);
    }
  }
}

// Letting go once pages have been taken frees the blocks behind the front,
// so that later blocks stay in memory rather than go to the file.
TEST(PageStore, PagesLetGoMakeRoomInMemory) {
  const std::vector<page_copy> pages = sample_pages();
  page_store store(512, 16384);
  counted_page page;
  for (std::size_t i = 0; i < 100; ++i) {
    store.store(pages[i].index, pages[i].weight, pages[i].entries);
  }
  for (std::size_t i = 0; i < 100; ++i) ASSERT_TRUE(store.take(page));
  ASSERT_GE(store.file(), 0);
  EXPECT_GT(store.bytes_in_memory(), 0u);
  store.release_taken();
  EXPECT_EQ(store.bytes_in_memory(), 0u);
  const std::uint64_t file_size = store.file_size();
  std::vector<std::uint64_t> stored;
  std::vector<std::uint64_t> taken;
  for (std::size_t i = 100; i < pages.size(); ++i) {
    if (i == 150) continue;  // larger than the allowance
    store.store(pages[i].index, pages[i].weight, pages[i].entries);
    stored.push_back(pages[i].index);
    if (stored.size() > 2) {
      ASSERT_TRUE(store.take(page));
      taken.push_back(page.index);
    }
  }
  while (store.take(page)) taken.push_back(page.index);
  EXPECT_EQ(taken, stored);
  EXPECT_EQ(store.file_size(), file_size);
}

// $TMPDIR when a file can be made there, else /tmp.
TEST(TemporaryFile, FallsBackToTmp) {
  const char* saved = std::getenv("TMPDIR");
  const std::string old = saved ? saved : "";
  ::setenv("TMPDIR", "/nonexistent/directory", 1);
  const int fd = page_text::make_temporary_file();
  if (saved) {
    ::setenv("TMPDIR", old.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_GE(fd, 3);
  if (fd >= 0) ::close(fd);
}

TEST(TemporaryFile, IsUnnamedAndAboveTheStandardDescriptors) {
  const int fd = page_text::make_temporary_file();
  ASSERT_GE(fd, 3);
  EXPECT_EQ(::write(fd, "abc", 3), 3);
  char back[3] = {};
  EXPECT_EQ(::pread(fd, back, 3, 0), 3);
  EXPECT_EQ(std::string(back, 3), "abc");
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ::close(fd);
}

}  // namespace
}  // namespace termsift
