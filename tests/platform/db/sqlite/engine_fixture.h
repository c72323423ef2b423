#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/value.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace korva::db::sqlite::testing {

using Binds = std::vector<std::pair<std::string, Value>>;

// First column of the first row (Null when there is no row).
inline Value queryValue(DriverConnection& c, const std::string& sql, const Binds& binds = {}) {
  auto st = c.prepare(sql);
  for (const auto& [name, value] : binds) st->bind(name, value);
  return st->next() ? st->column(0) : Value();
}

inline std::int64_t exec(DriverConnection& c, const std::string& sql, const Binds& binds = {}) {
  auto st = c.prepare(sql);
  for (const auto& [name, value] : binds) st->bind(name, value);
  return st->execute();
}

// A driver on a private in-memory database with a small ERP-like schema and a few routines:
// the current company kept in the session state, a function of one argument, a procedure
// with an OUT parameter, and a sequence.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& reg = driver.registry();
    reg.addProcedure("KORVA.PKG_KORVA.SET_EMPRESA",
                     [](RoutineContext& ctx, std::vector<ProcedureArgument>& args) {
                       ctx.setState("EMPRESA", args.at(0).value);
                     });
    reg.addFunction("KORVA.PKG_KORVA.GET_EMPRESA", [](RoutineContext& ctx, std::span<const Value>) {
      return ctx.state("EMPRESA");
    });
    reg.addFunction("KORVA.CONVERTE_NUMERO_EM_HORAS",
                    [](RoutineContext&, std::span<const Value> args) -> Value {
                      if (args.empty() || args[0].isNull()) return Value();
                      const auto minutes = static_cast<long>(args[0].asFloat() * 1440 + 0.5);
                      char buf[48];
                      std::snprintf(buf, sizeof buf, "%02ld:%02ld", minutes / 60, minutes % 60);
                      return Value(std::string(buf));
                    });
    // Doubles its IN OUT argument and reports the company in the second, an OUT argument.
    reg.addProcedure("KORVA_FIN.PKG_TESTE.DOBRA",
                     [](RoutineContext& ctx, std::vector<ProcedureArgument>& args) {
                       args.at(0).value = Value(args[0].value.asFloat() * 2);
                       if (args.size() > 1) args[1].value = ctx.state("EMPRESA");
                     });
    // Writes through the caller's connection, so it runs in the caller's transaction.
    reg.addProcedure("KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INATIVIDADE",
                     [](RoutineContext& ctx, std::vector<ProcedureArgument>&) {
                       auto st = ctx.connection().prepare(
                           "INSERT INTO korva_ven.log_job (empresa, texto) "
                           "VALUES (korva.pkg_korva.get_empresa, 'inatividade')");
                       st->execute();
                     });
    reg.addProcedure("KORVA.FALHA", [](RoutineContext&, std::vector<ProcedureArgument>&) {
      throw DatabaseError("falha proposital", 20001);
    });
    reg.addSequence("KORVA_VEN.SQ_TESTE", 100, 1);
    conn = driver.connect(ConnectionParams{":memory:", "vendas", "x", {}});
    exec(*conn,
         "CREATE TABLE korva_ven.parametros (codigo_empresa NUMBER(4) PRIMARY KEY, "
         "descricao VARCHAR2(40), hora NUMBER(15,10), data_inicio DATE, observacao CLOB, "
         "foto BLOB, valor NUMBER, quantidade INTEGER)");
    exec(*conn, "CREATE TABLE korva_ven.log_job (empresa NUMBER(4), texto VARCHAR2(100))");
    exec(*conn,
         "INSERT INTO korva_ven.parametros (codigo_empresa, descricao, hora) "
         "VALUES (1, 'Matriz', 0.25)");
    exec(*conn,
         "INSERT INTO korva_ven.parametros (codigo_empresa, descricao, hora) "
         "VALUES (2, NULL, 0.5)");
  }

  SqliteDriver driver;
  std::unique_ptr<DriverConnection> conn;
};

}  // namespace korva::db::sqlite::testing
