#include "page_store.h"

#include <algorithm>
#include <cstring>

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

// A filled block stays in memory while the closed blocks there fit in the
// store's allowance; later ones go to the temporary file, made on first use.
// A block that cannot be written stays in memory, and so do all after it.
// When take is reading from the block, its bytes become take's buffer of
// the front block rather than being freed, since the page taken last points
// into them; take reads a block in the file from there.
void page_store::close_block(store_block& block) {
  const std::uint64_t held = block.bytes.capacity();
  if (bytes_in_memory_ + held > resident_bytes_ && !no_file_) {
    if (file_.get() < 0) file_.reset(page_text::make_temporary_file());
    if (file_.get() >= 0 && write_at(file_.get(), block.bytes.data(), block.size, file_size_)) {
      block.in_file = true;
      block.file_offset = file_size_;
      file_size_ += block.size;
      const bool taking_from_it = front_loaded_ && front_block_ + 1 == blocks_.size();
      if (taking_from_it) front_buffer_.swap(block.bytes);
      std::vector<std::byte>().swap(block.bytes);
      return;
    }
    no_file_ = true;
  }
  bytes_in_memory_ += held;
}

// Lets go of a block whose pages have all been taken. Its place in the
// temporary file is not reused: a file holds no more than a store that
// keeps every page.
void page_store::release_block(store_block& block) {
  if (block.released) return;
  if (!block.in_file) bytes_in_memory_ -= block.bytes.capacity();
  std::vector<std::byte>().swap(block.bytes);
  block.released = true;
}

// The bytes of `block`: in memory, or read from the file into `buffer`;
// null when the block was let go or cannot be read back.
const std::byte* page_store::block_data(const store_block& block,
                                        std::vector<std::byte>& buffer) const {
  if (block.released) return nullptr;
  if (!block.in_file) return block.bytes.data();
  if (buffer.size() < block.size) buffer.resize(block.size);
  if (!read_at(file_.get(), buffer.data(), block.size, block.file_offset)) return nullptr;
  return buffer.data();
}

void page_store::store(std::uint64_t index, std::uint64_t weight,
                       std::span<const page_entry> entries) {
  const std::uint64_t size = record_bytes(entries.size());
  if (blocks_.empty() || blocks_.back().size + size > blocks_.back().bytes.capacity()) {
    if (!blocks_.empty()) close_block(blocks_.back());
    blocks_.emplace_back().bytes.reserve(std::max<std::uint64_t>(block_bytes_, size));
  }
  store_block& block = blocks_.back();
  const auto count = static_cast<std::uint32_t>(entries.size());
  append(block.bytes, &index, sizeof index);
  append(block.bytes, &weight, sizeof weight);
  append(block.bytes, &count, sizeof count);
  append(block.bytes, entries.data(), entries.size_bytes());
  block.size += size;
  ++stored_pages_;
}

bool page_store::take(counted_page& page) {
  for (;;) {
    if (take_failed_ || front_block_ >= blocks_.size()) return false;
    store_block& block = blocks_[front_block_];
    if (!front_loaded_) {
      if (block_data(block, front_buffer_) == nullptr) {
        take_failed_ = true;
        return false;
      }
      front_loaded_ = true;
    }
    if (front_position_ < block.size) {
      const std::byte* data = block.in_file ? front_buffer_.data() : block.bytes.data();
      page = read_record(data + front_position_);
      front_position_ += record_bytes(page.entries.size());
      return true;
    }
    // The last block may still grow; an earlier one is done with.
    if (front_block_ + 1 == blocks_.size()) return false;
    if (release_taken_) release_block(block);
    ++front_block_;
    front_position_ = 0;
    front_loaded_ = false;
  }
}

void page_store::release_taken() {
  release_taken_ = true;
  for (std::size_t b = 0; b < front_block_; ++b) release_block(blocks_[b]);
}

bool page_reader::load_block(std::size_t block) {
  const store_block& b = pages_->blocks_[block];
  size_ = b.size;
  position_ = 0;
  data_ = pages_->block_data(b, buffer_);
  failed_ = data_ == nullptr;
  return !failed_;
}

bool page_reader::next(counted_page& page) {
  while (!loaded_ || position_ == size_) {
    if (loaded_) ++block_;
    loaded_ = false;
    if (failed_ || block_ >= pages_->blocks_.size() || !load_block(block_)) return false;
    loaded_ = true;
  }
  page = read_record(data_ + position_);
  position_ += record_bytes(page.entries.size());
  return true;
}

}  // namespace termsift
