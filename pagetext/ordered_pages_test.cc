// The pages made on several threads come to the caller in page order, each
// once, with no thread more than twice the number of threads ahead of it;
// a page that fails, a taker that stops and an exception on a thread end
// the run as they would on one thread.
#include "ordered_pages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using page_text::make_pages_in_order;
using page_text::order_outcome;
using page_text::page_extractor;

// The text made of page `page`.
std::string text_of_page(std::size_t page) {
  std::string text("page ");
  text.append(std::to_string(page));
  text.push_back('\f');
  return text;
}

// An extractor whose pages take a few microseconds each, at random, and
// that checks the bound on how far ahead it runs.
struct fixture_run {
  unsigned threads;
  std::atomic<std::size_t> taken{0};
  std::atomic<unsigned> extractors{0};
  std::atomic<bool> ran_ahead{false};

  page_extractor make() {
    const unsigned seed = extractors++;
    auto engine = std::make_shared<std::mt19937>(seed);
    return [this, engine](std::size_t page, std::string& text) {
      // The queue holds at most 2 x threads pages besides the one being
      // taken, which is counted here once take() returns.
      if (page > taken + 2 * threads) ran_ahead = true;
      std::this_thread::sleep_for(std::chrono::microseconds((*engine)() % 200));
      text = text_of_page(page);
      return true;
    };
  }
};

// Are the pages taken in order, each once, for every number of threads and
// pages, fewer pages than threads among them?
TEST(OrderedPages, PagesComeInOrderWithinTheBound) {
  for (const unsigned threads : {1u, 2u, 3u, 8u}) {
    for (const std::size_t pages :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{97}}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(pages) + " pages");
      fixture_run run{threads};
      std::vector<std::string> got;
      const order_outcome outcome = make_pages_in_order(
          pages, threads, [&run] { return run.make(); },
          [&](std::string& text) {
            got.push_back(text);
            ++run.taken;
            return true;
          });
      EXPECT_EQ(outcome, order_outcome::done);
      ASSERT_EQ(got.size(), pages);
      for (std::size_t i = 0; i < pages; ++i) EXPECT_EQ(got[i], text_of_page(i));
      EXPECT_FALSE(run.ran_ahead);
      EXPECT_LE(run.extractors, threads);
    }
  }
}

// Does a page that cannot be made, or a taker that stops, end the run
// there, with every page before it taken and none after it?
TEST(OrderedPages, AFailedPageOrAStoppedTakerEndsTheRun) {
  for (const unsigned threads : {1u, 2u, 5u}) {
    SCOPED_TRACE(threads);
    std::vector<std::string> got;
    const auto failing = [] {
      return page_extractor([](std::size_t page, std::string& text) {
        text = std::to_string(page);
        return page != 7;
      });
    };
    EXPECT_EQ(make_pages_in_order(40, threads, failing,
                                  [&](std::string& text) {
                                    got.push_back(text);
                                    return true;
                                  }),
              order_outcome::page_failed);
    EXPECT_EQ(got, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));

    got.clear();
    const auto numbering = [] {
      return page_extractor([](std::size_t page, std::string& text) {
        text = std::to_string(page);
        return true;
      });
    };
    EXPECT_EQ(make_pages_in_order(40, threads, numbering,
                                  [&](std::string& text) {
                                    got.push_back(text);
                                    return got.size() < 3;
                                  }),
              order_outcome::stopped);
    EXPECT_EQ(got, (std::vector<std::string>{"0", "1", "2"}));
  }
}

// Is an exception on a worker thread (out of memory) thrown again on the
// calling thread, once every thread has ended?
TEST(OrderedPages, AnExceptionOnAThreadReachesTheCaller) {
  for (const unsigned threads : {1u, 4u}) {
    const auto throwing = [] {
      return page_extractor([](std::size_t page, std::string& text) {
        if (page == 11) throw std::bad_alloc();
        text.assign(1, 'x');
        return true;
      });
    };
    EXPECT_THROW(make_pages_in_order(30, threads, throwing, [](std::string&) { return true; }),
                 std::bad_alloc);
  }
}

}  // namespace
