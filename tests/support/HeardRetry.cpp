/*
 * Grants a single retry per process: a static counter lets the first call through and refuses
 * later ones, and each call prints the running test's name and the reason.
 */
#include "support/HeardRetry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace HeardRetry {

bool Allow(const std::string &what) {
  static std::atomic<int> retries{0};
  const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name =
      test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("?");
  // The atomic increment lets just one of several threads see 0.
  const bool first = retries++ == 0;
  std::printf("%s: heard wrong, %s: %s\n", name.c_str(),
              first ? "played again" : "not played again (a retry this program had already)",
              what.c_str());
  std::fflush(stdout);
  return first;
}

}  // namespace HeardRetry
