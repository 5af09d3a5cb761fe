// The counted pages of a document, kept in the order of the text for the
// keyword selection. A selection that runs while the pages are counted takes
// each page off the front again when it leaves the window, and the memory of
// the pages behind the window can then be let go; one that runs afterwards
// reads them front to back twice at once (the page that enters the window
// and the page that leaves it).
//
// The entries of a long document take more memory than its text would, so
// only the first part of them stays in memory: beyond that, the pages go to
// an anonymous temporary file as each block of them fills, and are read
// back block by block. Memory then stays bounded however long the input is.
// When no temporary file can be made or written, everything stays in memory.
#ifndef TERMSIFT_PAGE_STORE_H_
#define TERMSIFT_PAGE_STORE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "fd_io.h"
#include "word_table.h"

namespace termsift {

using page_text::word_id;

// One word of one page and how often it occurs there, in six bytes: the
// entries of a whole document are kept, and most counts are small. A page
// may hold more than one entry for a word: when its count would pass 65535
// it goes on in a further entry, and the counter may start another one after
// its word table has grown. Every sum over the entries takes them in its
// stride.
struct [[gnu::packed]] page_entry {
  word_id word;
  std::uint16_t count;
};
inline constexpr std::uint16_t kMaxEntryCount = 0xFFFF;

// The entries of a stored page, in the bytes of the store: no page_entry
// objects live there, so each entry is copied out as it is read (the
// compiler turns the copy into plain loads).
class entry_list {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = page_entry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = page_entry;

    iterator() = default;
    explicit iterator(const std::byte* at) : at_(at) {}
    page_entry operator*() const {
      page_entry e;
      std::memcpy(&e, at_, sizeof e);
      return e;
    }
    iterator& operator++() {
      at_ += sizeof(page_entry);
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator&) const = default;

   private:
    const std::byte* at_ = nullptr;
  };

  entry_list() = default;
  // The `count` entries that begin at `data`.
  entry_list(const std::byte* data, std::size_t count) : data_(data), count_(count) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  page_entry operator[](std::size_t i) const { return *iterator(data_ + i * sizeof(page_entry)); }
  iterator begin() const { return iterator(data_); }
  iterator end() const { return iterator(data_ + count_ * sizeof(page_entry)); }

 private:
  const std::byte* data_ = nullptr;
  std::size_t count_ = 0;
};

// A page on which something was counted. Pages on which nothing was counted
// are not stored: they are the page numbers missing between two of these.
struct counted_page {
  std::uint64_t index = 0;   // the page number, from 0
  std::uint64_t weight = 0;  // the page's stop-word count, its page weight
  entry_list entries;
};

// Fuzz builds set a smaller size (TERMSIFT_STORE_BLOCK_BYTES), as they do
// for the read blocks (page_scan.h).
#ifdef TERMSIFT_STORE_BLOCK_BYTES
inline constexpr std::size_t kStoreBlockBytes = TERMSIFT_STORE_BLOCK_BYTES;
#else
inline constexpr std::size_t kStoreBlockBytes = std::size_t{1} << 20;
#endif
inline constexpr std::uint64_t kResidentStoreBytes = std::uint64_t{16} << 20;

// A run of whole page records; a record never spans two blocks, and a
// record larger than a block gets a block of its own.
struct store_block {
  std::vector<std::byte> bytes;  // the records, while the block is in memory
  std::uint64_t size = 0;        // bytes of records
  std::uint64_t file_offset = 0;
  bool in_file = false;
  bool released = false;  // its pages were taken and let go
};

// The stored pages of a document, in the order of the text. A moved-from
// store holds no pages and no file; give it a new value before using it.
class page_store {
 public:
  // Blocks are closed at `block_bytes` and kept in memory up to
  // `resident_bytes` in all; small values are for tests.
  explicit page_store(std::size_t block_bytes = kStoreBlockBytes,
                      std::uint64_t resident_bytes = kResidentStoreBytes)
      : block_bytes_(block_bytes), resident_bytes_(resident_bytes) {}

  // Adds a page at the end. Its entries must not be empty.
  void store(std::uint64_t index, std::uint64_t weight, std::span<const page_entry> entries);

  // Takes the oldest stored page that has not been taken yet, also from the
  // block that is still being filled. False when every stored page has been
  // taken (more may be stored later) or when a block could not be read back
  // (then take_failed() is true from then on). The page's entries stay
  // valid until the next take or release_taken, whatever is stored
  // meanwhile.
  bool take(counted_page& page);

  // From now on a block is let go once all its pages have been taken, and so
  // are the blocks whose pages are all taken already. A page_reader cannot
  // read the store after that.
  void release_taken();

  // Lets go of every page and of the temporary file: the store is empty
  // again, with its block sizes.
  void release() { *this = page_store(block_bytes_, resident_bytes_); }

  // Keeps every block in memory from now on, as after a temporary file
  // could not be made or written.
  void stay_in_memory() { no_file_ = true; }

  // N, the number of pages of the document, empty pages included: set when
  // the counting ends.
  std::uint64_t page_count() const { return page_count_; }
  void set_page_count(std::uint64_t page_count) { page_count_ = page_count; }

  // The number of pages stored (those on which something was counted).
  std::uint64_t stored_pages() const { return stored_pages_; }
  // True once a block could not be read back for take.
  bool take_failed() const { return take_failed_; }
  // The number of blocks, let go ones included.
  std::size_t block_count() const { return blocks_.size(); }
  // Bytes of closed blocks in memory, and of the temporary file.
  std::uint64_t bytes_in_memory() const { return bytes_in_memory_; }
  std::uint64_t file_size() const { return file_size_; }
  // The temporary file's descriptor, -1 before it is made.
  int file() const { return file_.get(); }

 private:
  friend class page_reader;

  void close_block(store_block& block);
  void release_block(store_block& block);
  const std::byte* block_data(const store_block& block, std::vector<std::byte>& buffer) const;

  std::uint64_t page_count_ = 0;
  std::uint64_t stored_pages_ = 0;
  std::vector<store_block> blocks_;
  std::size_t block_bytes_;
  std::uint64_t resident_bytes_;
  std::uint64_t bytes_in_memory_ = 0;  // of closed blocks
  std::uint64_t file_size_ = 0;
  page_text::unique_fd file_;  // the temporary file, once made
  bool no_file_ = false;       // making or writing it failed: stay in memory

  // The front, for take: the block and place of the oldest page not taken
  // yet, and that block when it was read back from the file.
  std::size_t front_block_ = 0;
  std::uint64_t front_position_ = 0;
  bool front_loaded_ = false;
  std::vector<std::byte> front_buffer_;
  bool release_taken_ = false;  // let blocks go once all their pages are taken
  bool take_failed_ = false;    // a block could not be read back for take
};

// Reads the stored pages of a store in order; it must not change while read.
class page_reader {
 public:
  explicit page_reader(const page_store& pages) : pages_(&pages) {}

  // Moves to the next stored page; false at the end or on a read error. The
  // page's entries stay valid until the next call.
  bool next(counted_page& page);

  // True when a block could not be read back from the temporary file, or
  // had been let go.
  bool failed() const { return failed_; }

 private:
  bool load_block(std::size_t block);

  const page_store* pages_;
  std::size_t block_ = 0;
  bool loaded_ = false;
  const std::byte* data_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::vector<std::byte> buffer_;
  bool failed_ = false;
};

}  // namespace termsift

#endif  // TERMSIFT_PAGE_STORE_H_
