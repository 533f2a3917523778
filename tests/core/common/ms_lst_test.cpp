#include "common/ms_lst.h"

#include <gtest/gtest.h>

namespace orvela {
namespace {

TEST(TMSLstTest, WriteExtendsLastLineAndWriteLnOpensANewOne) {
  TMSLst list;
  list.Write("   1|");
  list.Write("SIMULATE");
  list.WriteLn();
  list.WriteLn("done");
  EXPECT_EQ(list.Lines, (std::vector<std::string>{"   1|SIMULATE", "done", ""}));
}

TEST(TMSLstTest, WriteOnEmptyListAddsFirstLine) {
  TMSLst list;
  list.Write("x");
  EXPECT_EQ(list.Lines, (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace orvela
