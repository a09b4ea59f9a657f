#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/SymbolCacheSlots.h"

namespace {
namespace symbol_tables_lifetime_test {

namespace {

// An object of static lifetime that gives the symbol pictures back as it goes,
// as a view held by a static does when the program ends.
struct GivesBackSymbolsAtExit {
  ~GivesBackSymbolsAtExit() { FreeSymbolTable(SymbolTable::ScreenSymbols); }
};

class SymbolTablesLifetime : public testing::Test {
 protected:
  // The child must be a fresh process: a forked one would inherit tables made
  // by earlier tests, made before the holder, and so destroyed after it.
  SymbolTablesLifetime() : m_style(GTEST_FLAG_GET(death_test_style)) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  ~SymbolTablesLifetime() override { GTEST_FLAG_SET(death_test_style, m_style); }

 private:
  std::string m_style;
};

TEST_F(SymbolTablesLifetime, AnObjectThatGoesAfterMainStillGivesBackItsSymbols) {
  EXPECT_EXIT(
      {
        // Made before the tables, so destroyed after them at exit.
        static GivesBackSymbolsAtExit holder;
        (void)SymbolTableBitmap(SymbolTable::ScreenSymbols, 0);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace symbol_tables_lifetime_test
}  // namespace
