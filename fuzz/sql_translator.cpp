// Any statement text through the Oracle-dialect tokenizer and translator of the embedded engine:
// no crash, no hang, the tokens give the text back, and a text is either prepared or refused
// with a clear database error.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/core/errors.h"
#include "platform/db/sqlite/sqlite_driver.h"
#include "platform/db/sqlite/tokenizer.h"

namespace {

using namespace korva;

db::DriverConnection& connection() {
  static db::sqlite::SqliteDriver driver;
  static std::unique_ptr<db::DriverConnection> c = [] {
    auto conn = driver.connect(db::ConnectionParams{":memory:", "vendas", "", {}});
    for (const char* ddl :
         {"CREATE TABLE korva_ven.parametros (codigo_empresa NUMBER(4) PRIMARY KEY, "
          "nome VARCHAR2(40), taxa NUMBER(10,2), data DATE, obs CLOB)",
          "CREATE TABLE korva_fis.empresa (codigo_empresa NUMBER(4), razao_social VARCHAR2(60))"}) {
      conn->prepare(ddl)->execute();
    }
    return conn;
  }();
  return *c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    std::string joined;
    for (const auto& token : db::sqlite::tokenize(text)) joined += token.text;
    fuzz::require(joined == text, "the tokens give the text back");
  } catch (const DatabaseError& e) {
    fuzz::require(*e.what() != '\0', "a refused text says why");
  }
  try {
    auto statement = connection().prepare(text);
    statement->columns();
  } catch (const DatabaseError& e) {
    fuzz::require(*e.what() != '\0', "a refused statement says why");
  } catch (const Error& e) {
    fuzz::require(*e.what() != '\0', "a refused statement says why");
  }
  return 0;
}
