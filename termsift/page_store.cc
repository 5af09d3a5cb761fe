#include "page_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "fd_io.h"

namespace termsift {

namespace {

// A page record: its index, its weight and its number of entries, then the
// entries.
constexpr std::size_t kRecordHeaderBytes = 8 + 8 + 4;

std::uint64_t record_bytes(std::size_t entries) {
  return kRecordHeaderBytes + std::uint64_t{entries} * sizeof(page_entry);
}

bool write_at(int fd, const std::byte* data, std::uint64_t size, std::uint64_t offset) {
  return page_text::write_all_at(fd, data, size, static_cast<off_t>(offset));
}

bool read_at(int fd, std::byte* data, std::uint64_t size, std::uint64_t offset) {
  return page_text::read_all_at(fd, data, size, static_cast<off_t>(offset));
}

// A filled block stays in memory while the closed blocks there fit in the
// store's allowance; later ones go to the temporary file, made on first use.
// A block that cannot be written stays in memory, and so do all after it.
// When take_page is reading from the block, its bytes become take_page's
// buffer of the front block rather than being freed, since the page taken
// last points into them; take_page reads a block in the file from there.
void close_block(page_counts& pages, store_block& block) {
  const std::uint64_t held = block.bytes.capacity();
  if (pages.bytes_in_memory + held > pages.resident_bytes && !pages.no_file) {
    if (pages.file < 0) pages.file = page_text::make_temporary_file();
    if (pages.file >= 0 && write_at(pages.file, block.bytes.data(), block.size, pages.file_size)) {
      block.in_file = true;
      block.file_offset = pages.file_size;
      pages.file_size += block.size;
      const bool taking_from_it =
          pages.front_loaded && pages.front_block + 1 == pages.blocks.size();
      if (taking_from_it) pages.front_buffer.swap(block.bytes);
      std::vector<std::byte>().swap(block.bytes);
      return;
    }
    pages.no_file = true;
  }
  pages.bytes_in_memory += held;
}

// Lets go of a block whose pages have all been taken. Its place in the
// temporary file is not reused: a file holds no more than a store that
// keeps every page.
void release_block(page_counts& pages, store_block& block) {
  if (block.released) return;
  if (!block.in_file) pages.bytes_in_memory -= block.bytes.capacity();
  std::vector<std::byte>().swap(block.bytes);
  block.released = true;
}

// The bytes of `block`: in memory, or read from the file into `buffer`;
// null when the block was let go or cannot be read back.
const std::byte* block_data(const page_counts& pages, const store_block& block,
                            std::vector<std::byte>& buffer) {
  if (block.released) return nullptr;
  if (!block.in_file) return block.bytes.data();
  if (buffer.size() < block.size) buffer.resize(block.size);
  if (!read_at(pages.file, buffer.data(), block.size, block.file_offset)) return nullptr;
  return buffer.data();
}

// The page record at `record`.
counted_page read_record(const std::byte* record) {
  counted_page page;
  std::uint32_t count = 0;
  std::memcpy(&page.index, record, 8);
  std::memcpy(&page.weight, record + 8, 8);
  std::memcpy(&count, record + 16, 4);
  page.entries = {record + kRecordHeaderBytes, count};
  return page;
}

void append(std::vector<std::byte>& bytes, const void* data, std::size_t size) {
  const auto* first = static_cast<const std::byte*>(data);
  bytes.insert(bytes.end(), first, first + size);
}

}  // namespace

void swap(page_counts& a, page_counts& b) noexcept {
  using std::swap;
  swap(a.page_count, b.page_count);
  swap(a.stored_pages, b.stored_pages);
  swap(a.blocks, b.blocks);
  swap(a.block_bytes, b.block_bytes);
  swap(a.resident_bytes, b.resident_bytes);
  swap(a.bytes_in_memory, b.bytes_in_memory);
  swap(a.file_size, b.file_size);
  swap(a.file, b.file);
  swap(a.no_file, b.no_file);
  swap(a.front_block, b.front_block);
  swap(a.front_position, b.front_position);
  swap(a.front_loaded, b.front_loaded);
  swap(a.front_buffer, b.front_buffer);
  swap(a.release_taken, b.release_taken);
  swap(a.take_failed, b.take_failed);
}

// A moved-from store is empty, as a new one, with the same block sizes.
page_counts::page_counts(page_counts&& other) noexcept {
  block_bytes = other.block_bytes;
  resident_bytes = other.resident_bytes;
  swap(*this, other);
}

page_counts& page_counts::operator=(page_counts&& other) noexcept {
  if (this != &other) {
    page_counts old(std::move(*this));  // closes our file when it goes
    swap(*this, other);
  }
  return *this;
}

page_counts::~page_counts() {
  if (file >= 0) ::close(file);
}

void store_page(page_counts& pages, std::uint64_t index, std::uint64_t weight,
                std::span<const page_entry> entries) {
  const std::uint64_t size = record_bytes(entries.size());
  if (pages.blocks.empty() ||
      pages.blocks.back().size + size > pages.blocks.back().bytes.capacity()) {
    if (!pages.blocks.empty()) close_block(pages, pages.blocks.back());
    pages.blocks.emplace_back().bytes.reserve(std::max<std::uint64_t>(pages.block_bytes, size));
  }
  store_block& block = pages.blocks.back();
  const auto count = static_cast<std::uint32_t>(entries.size());
  append(block.bytes, &index, sizeof index);
  append(block.bytes, &weight, sizeof weight);
  append(block.bytes, &count, sizeof count);
  append(block.bytes, entries.data(), entries.size_bytes());
  block.size += size;
  ++pages.stored_pages;
}

bool take_page(page_counts& pages, counted_page& page) {
  for (;;) {
    if (pages.take_failed || pages.front_block >= pages.blocks.size()) return false;
    store_block& block = pages.blocks[pages.front_block];
    if (!pages.front_loaded) {
      if (block_data(pages, block, pages.front_buffer) == nullptr) {
        pages.take_failed = true;
        return false;
      }
      pages.front_loaded = true;
    }
    if (pages.front_position < block.size) {
      const std::byte* data = block.in_file ? pages.front_buffer.data() : block.bytes.data();
      page = read_record(data + pages.front_position);
      pages.front_position += record_bytes(page.entries.size());
      return true;
    }
    // The last block may still grow; an earlier one is done with.
    if (pages.front_block + 1 == pages.blocks.size()) return false;
    if (pages.release_taken) release_block(pages, block);
    ++pages.front_block;
    pages.front_position = 0;
    pages.front_loaded = false;
  }
}

void release_taken_pages(page_counts& pages) {
  pages.release_taken = true;
  for (std::size_t b = 0; b < pages.front_block; ++b) release_block(pages, pages.blocks[b]);
}

bool page_reader::load_block(std::size_t block) {
  const store_block& b = pages_->blocks[block];
  size_ = b.size;
  position_ = 0;
  data_ = block_data(*pages_, b, buffer_);
  failed_ = data_ == nullptr;
  return !failed_;
}

bool page_reader::next(counted_page& page) {
  while (!loaded_ || position_ == size_) {
    if (loaded_) ++block_;
    loaded_ = false;
    if (failed_ || block_ >= pages_->blocks.size() || !load_block(block_)) return false;
    loaded_ = true;
  }
  page = read_record(data_ + position_);
  position_ += record_bytes(page.entries.size());
  return true;
}

}  // namespace termsift
