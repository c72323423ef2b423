// The dictionary view of the procedures: what the engine's routine registry can run.

#include <set>
#include <tuple>

#include "tests/erp/server_fixture.h"

namespace korva::erp::testing {
namespace {

using Procedure = std::tuple<std::string, std::string, std::string>;  // "" for NULL

// Collects every ALL_PROCEDURES row as owner, object and procedure text; a NULL column reads as
// "", so a stand-alone procedure appears with an empty third part, and the set makes count() a
// plain presence test.
std::set<Procedure> procedures(db::DriverConnection& connection) {
  std::set<Procedure> rows;
  auto statement =
      connection.prepare("SELECT OWNER, OBJECT_NAME, PROCEDURE_NAME FROM ALL_PROCEDURES");
  while (statement->next()) {
    rows.emplace(statement->column(0).asText(), statement->column(1).asText(),
                 statement->column(2).asText());
  }
  return rows;
}

using ProcedureCatalogueTest = ServerTest;

// Package procedures fill all three parts, a stand-alone procedure leaves the third empty, and
// functions such as GET_EMPRESA are not listed.
TEST_F(ProcedureCatalogueTest, ListsTheRegisteredProceduresSplitIntoTheirParts) {
  const auto rows = procedures(*admin_);
  EXPECT_TRUE(rows.count({"KORVA_FIN", "PKG_CLIENTE", "BLOQUEIO_INADIMPLENCIA"}));
  EXPECT_TRUE(rows.count({"KORVA", "PKG_KORVA", "SET_EMPRESA"}));
  EXPECT_TRUE(rows.count({"KORVA", "SET_NLS_PARAMETERS", ""})) << "a stand-alone procedure";
  EXPECT_FALSE(rows.count({"KORVA", "PKG_KORVA", "GET_EMPRESA"})) << "functions are no job body";
  EXPECT_FALSE(rows.count({"KORVA", "CONVERTE_NUMERO_EM_HORAS", ""}));
  // The same row must also be found exactly once when the three parts are bound as parameters.
  EXPECT_EQ(scalar(*admin_,
                   "SELECT COUNT(*) FROM ALL_PROCEDURES WHERE OWNER = :o AND OBJECT_NAME = :p "
                   "AND PROCEDURE_NAME = :r",
                   {{"o", Value("KORVA_FIN")},
                    {"p", Value("PKG_CLIENTE")},
                    {"r", Value("BLOQUEIO_INADIMPLENCIA")}}),
            Value(1))
      << "filtered with bound parts";
}

// A separate engine registers a lower-case dotted procedure; its own connection lists it split and
// in upper case, while the fixture's admin connection to the same file does not.
TEST_F(ProcedureCatalogueTest, FollowsTheRegistryOfTheEngineThatAsks) {
  auto engine = makeEngine();
  engine->registry().addProcedure(
      "korva_teste.pkg_rotina.executa",
      [](db::sqlite::RoutineContext&, std::vector<db::sqlite::ProcedureArgument>&) {});
  // The second engine opens the fixture's database file as DEMO.
  db::ConnectionParams params;
  params.database = path_.string();
  params.user = "DEMO";
  params.password = kDemoPassword;
  auto connection = engine->connect(params);
  EXPECT_TRUE(procedures(*connection).count({"KORVA_TESTE", "PKG_ROTINA", "EXECUTA"}));
  EXPECT_FALSE(procedures(*admin_).count({"KORVA_TESTE", "PKG_ROTINA", "EXECUTA"}))
      << "another engine on the same file lists its own";
}

}  // namespace
}  // namespace korva::erp::testing
