// A company named in companiesWithRecord gets a parameter record although the demo's layout
// leaves it without one (the last company, every tenth), as the large demo's company 1000 does;
// a number outside the demo's companies gets none.

#include <gtest/gtest.h>

#include "erp/demo/demo.h"

namespace korva::erp {
namespace {

TEST(DemoCompanyWithRecord, NamedCompaniesGetARecordAgainstTheLayout) {
  DemoOptions options;
  options.companies = 20;
  options.companiesWithRecord = {10, 20, 30};
  const struct {
    int company;
    bool record;
  } cases[] = {
      {10, true},   // a tenth company, named
      {20, true},   // the last company, named
      {30, false},  // named, but not a company of this demo
      {19, true},   // the layout as before
      {15, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.company);
    EXPECT_EQ(demoCompanyHasParameters(c.company, options), c.record);
  }
  options.companiesWithRecord.clear();
  EXPECT_FALSE(demoCompanyHasParameters(10, options));
  EXPECT_FALSE(demoCompanyHasParameters(20, options));
}

}  // namespace
}  // namespace korva::erp
