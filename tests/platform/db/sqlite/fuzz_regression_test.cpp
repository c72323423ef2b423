// Statement texts the fuzzer found crashing the translator: each is refused with a clear
// database error instead.

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "platform/db/sqlite/session.h"

namespace korva::db::sqlite::testing {
namespace {

TEST(TranslatorFuzzRegression, AnUnclosedGroupIsRefusedNotACrash) {
  SqliteDriver driver;
  auto conn = driver.connect(ConnectionParams{":memory:", "vendas", "x", {}});
  const std::string texts[] = {
      std::string("SELECT((\n\0", 10),
      "SELECT (",
      "SELECT ((1) FROM DUAL",
      "SELECT TRUNC(( FROM DUAL",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    try {
      auto statement = conn->prepare(text);
      statement->execute();
      ADD_FAILURE() << "accepted";
    } catch (const DatabaseError& e) {
      EXPECT_NE(std::string(e.what()), "");
    }
  }
}

}  // namespace
}  // namespace korva::db::sqlite::testing
