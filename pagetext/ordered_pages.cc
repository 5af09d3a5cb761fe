/*
 * Worker threads make pages in whatever order they finish, and the calling thread takes them in
 * page order through a ring of slots. A worker claims the next page number under the lock, makes
 * the page unlocked and stores it; the caller empties that slot and moves the window on, which
 * lets waiting workers claim more. When the caller's loop ends, it tells the workers to stop and
 * joins them before the queue they refer to goes away.
 */
#include "ordered_pages.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace page_text {

namespace {

// A page that could not be made is `ready` but not `made`, so the caller wakes for it and learns
// of the failure in page order.
struct slot {
  bool ready = false;
  bool made = false;
  std::string text;
};

// What the threads share, under `mutex`. Page p waits in slot p % window;
// the pages handed out and not yet taken are those from `next_taken` to
// `next_page` - 1, fewer than `window`, so no two of them share a slot.
struct page_queue {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t pages = 0;
  std::size_t window = 0;
  std::size_t next_page = 0;   // the next page to hand out
  std::size_t next_taken = 0;  // the page that the calling thread waits for
  bool stop = false;           // hand out no more pages
  std::vector<slot> slots;
  std::exception_ptr failure;  // the first exception of a worker
};

void work(page_queue& queue, const std::function<page_extractor()>& make_extractor) {
  // This also covers `make_extractor()`, as an exception that left the thread's function would end
  // the program.
  try {
    const page_extractor extract = make_extractor();
    for (;;) {
      std::size_t page = 0;
      {
        std::unique_lock<std::mutex> lock(queue.mutex);
        // With 4 threads the window is 8: while page 0 is awaited, pages 0 to 7 may be claimed,
        // but page 8 must wait because it shares slot 0.
        queue.changed.wait(lock, [&queue] {
          return queue.stop || queue.next_page >= queue.pages ||
                 queue.next_page < queue.next_taken + queue.window;
        });
        if (queue.stop || queue.next_page >= queue.pages) return;
        page = queue.next_page++;
      }
      slot made;
      made.made = extract(page, made.text);
      made.ready = true;
      {
        const std::lock_guard<std::mutex> lock(queue.mutex);
        queue.slots[page % queue.window] = std::move(made);
      }
      // Workers and caller wait on the same condition variable, so waking just one thread could
      // miss the caller.
      queue.changed.notify_all();
    }
  } catch (...) {
    {
      const std::lock_guard<std::mutex> lock(queue.mutex);
      if (!queue.failure) queue.failure = std::current_exception();
      queue.stop = true;
    }
    queue.changed.notify_all();
  }
}

order_outcome make_pages_here(std::size_t pages,
                              const std::function<page_extractor()>& make_extractor,
                              const std::function<bool(std::string& text)>& take) {
  const page_extractor extract = make_extractor();
  std::string text;
  for (std::size_t page = 0; page < pages; ++page) {
    // Empties the string again whatever `take` did with it, so no text carries over to an
    // extractor that appends.
    text.clear();
    if (!extract(page, text)) return order_outcome::page_failed;
    if (!take(text)) return order_outcome::stopped;
  }
  return order_outcome::done;
}

}  // namespace

order_outcome make_pages_in_order(std::size_t pages, unsigned threads,
                                  const std::function<page_extractor()>& make_extractor,
                                  const std::function<bool(std::string& text)>& take) {
  if (threads <= 1 || pages <= 1) return make_pages_here(pages, make_extractor, take);
  page_queue queue;
  queue.pages = pages;
  queue.window = std::size_t{2} * threads;
  queue.slots.resize(queue.window);
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) {
    try {
      workers.emplace_back(work, std::ref(queue), std::cref(make_extractor));
    } catch (const std::system_error&) {
      break;  // as many threads as the system gives
    }
  }
  if (workers.empty()) return make_pages_here(pages, make_extractor, take);

  order_outcome outcome = order_outcome::done;
  for (std::size_t page = 0; page < pages; ++page) {
    slot taken;
    {
      std::unique_lock<std::mutex> lock(queue.mutex);
      queue.changed.wait(lock,
                         [&] { return queue.slots[page % queue.window].ready || queue.failure; });
      // A failure goes first, even when the awaited page is ready.
      if (queue.failure) break;
      taken = std::move(queue.slots[page % queue.window]);
      // The slot is reset under the same lock that moves `next_taken`; a `ready` left behind would
      // pass for page + window.
      queue.slots[page % queue.window] = slot{};
      queue.next_taken = page + 1;
    }
    queue.changed.notify_all();
    if (!taken.made) {
      outcome = order_outcome::page_failed;
      break;
    }
    if (!take(taken.text)) {
      outcome = order_outcome::stopped;
      break;
    }
  }
  {
    const std::lock_guard<std::mutex> lock(queue.mutex);
    queue.stop = true;
  }
  queue.changed.notify_all();
  for (std::thread& worker : workers) worker.join();
  // No lock is needed once the workers are joined. An exception outranks the outcome, even one
  // from a page beyond where the caller stopped.
  if (queue.failure) std::rethrow_exception(queue.failure);
  return outcome;
}

}  // namespace page_text
