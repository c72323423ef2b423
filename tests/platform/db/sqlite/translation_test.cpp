// The Oracle dialect as the module writes it, run against the embedded engine: each row of
// the translation gives its text and the value it must produce.

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine_fixture.h"
#include "platform/core/errors.h"
#include "platform/db/sqlite/session.h"

namespace korva::db::sqlite::testing {
namespace {

// Fixture that sets the session's company before each test, so every routine below that reads the
// company back sees 12.
class TranslationTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up runs first so that conn exists before the block below is run on it.
    EngineTest::SetUp();
    // The rows that expect Value(12) from GET_EMPRESA depend on this block having run on the same
    // connection.
    exec(*conn, "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(12); END;");
  }
};

// One case of the table: a label for failure traces, the Oracle text as the module writes it, its
// binds and the single value the query must return.
struct Row {
  const char* what;
  const char* sql;
  // Name-to-value pairs; a name is matched without regard to case, so "empresa" feeds :EMPRESA.
  Binds binds;
  // Checked both with == and on isText(), so Value(1) and Value("1") cannot stand in for each
  // other.
  Value expected;
};

TEST_F(TranslationTest, OracleTextGivesTheExpectedValue) {
  // The expectations assume company 1 is "Matriz" and company 2 has a NULL description. For
  // example, the MINUS row takes codes {1, 2} minus {1}, leaving 2. TO_CHAR(1, '09') gives " 01",
  // with the sign position as a leading space, hence "( 01) Matriz". CONVERTE_NUMERO_EM_HORAS
  // turns 0.5 into "12:00" and 0.75 into "18:00".
  const Row rows[] = {
      {"schema.table",
       "SELECT descricao FROM korva_ven.parametros WHERE codigo_empresa = 1",
       {},
       Value("Matriz")},
      {"alias-qualified column stays a column",
       "SELECT P.DESCRICAO FROM KORVA_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = 1",
       {},
       Value("Matriz")},
      {"schema.table.column",
       "SELECT korva_ven.parametros.descricao FROM korva_ven.parametros WHERE codigo_empresa = 1",
       {},
       Value("Matriz")},
      {"routine without parentheses, as written in the module",
       "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual",
       {},
       Value(12)},
      {"routine name in lower case", "select korva.pkg_korva.get_empresa from dual", {}, Value(12)},
      {"routine name in upper case", "SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL", {}, Value(12)},
      {"schema.routine with arguments",
       "SELECT KORVA.CONVERTE_NUMERO_EM_HORAS(hora) FROM korva_ven.parametros "
       "WHERE codigo_empresa = 1",
       {},
       Value("06:00")},
      {"schema.routine in mixed case",
       "select Korva.Converte_Numero_Em_Horas(0.5) from dual",
       {},
       Value("12:00")},
      {"routine inside another function",
       "SELECT SUBSTR(KORVA.CONVERTE_NUMERO_EM_HORAS(0.75), 1, 2) FROM DUAL",
       {},
       Value("18")},
      {"USER with a quoted alias", "SELECT USER \"USER\" FROM DUAL", {}, Value("VENDAS")},
      {"USER with AS alias", "SELECT USER AS USUARIO FROM DUAL", {}, Value("VENDAS")},
      {"USER with the alias USER", "SELECT USER USER FROM DUAL", {}, Value("VENDAS")},
      {"routine without parentheses inside NVL",
       "SELECT NVL(korva.pkg_korva.get_empresa, 0) NO_INSERT FROM DUAL",
       {},
       Value(12)},
      {"the lookup dialog's text, with its marker comments and accented aliases",
       "SELECT * FROM (\n"
       "SELECT codigo_empresa \"Código\", descricao \"Descrição\" FROM korva_ven.parametros\n"
       ")\n/* Clausula WHERE */\nWHERE Upper(\"Descrição\") LIKE :p\n"
       "/* Clausula ORDER BY */\nORDER BY \"Código\"",
       {{"p", Value("MAT%")}},
       Value(1)},
      {"USER in a condition", "SELECT COUNT(*) FROM DUAL WHERE USER = 'VENDAS'", {}, Value(1)},
      {"FROM DUAL", "SELECT DUMMY FROM DUAL", {}, Value("X")},
      {"text inside strings is never rewritten",
       "SELECT 'korva_ven.parametros SYSDATE user :x -- nao /* nao */ ''a''||b' FROM DUAL",
       {},
       Value("korva_ven.parametros SYSDATE user :x -- nao /* nao */ 'a'||b")},
      {"comments are never rewritten",
       "SELECT /* korva_ven.nao_existe :x ' */ 7 FROM DUAL -- :y korva.nao_existe(",
       {},
       Value(7)},
      {"quoted names are never rewritten",
       "SELECT \"x.Y\" FROM (SELECT 5 \"x.Y\" FROM DUAL)",
       {},
       Value(5)},
      {"positional bind :1",
       "SELECT descricao FROM korva_ven.parametros WHERE codigo_empresa = :1",
       {{"1", Value(1)}},
       Value("Matriz")},
      {"bind names are case-insensitive",
       "SELECT descricao FROM korva_ven.parametros WHERE codigo_empresa = :EMPRESA",
       {{"empresa", Value(1)}},
       Value("Matriz")},
      {"one bind used twice",
       "SELECT COUNT(*) FROM korva_ven.parametros WHERE codigo_empresa = :e OR :e IS NULL",
       {{"e", Value(2)}},
       Value(1)},
      {"'' is NULL", "SELECT CASE WHEN '' IS NULL THEN 'nulo' END FROM DUAL", {}, Value("nulo")},
      {"NVL of the empty text", "SELECT NVL('', 'x') FROM DUAL", {}, Value("x")},
      {"|| ignores NULL, as Oracle",
       "SELECT codigo_empresa || ' - ' || descricao FROM korva_ven.parametros "
       "WHERE codigo_empresa = 2",
       {},
       Value("2 - ")},
      {"|| of NULLs only is NULL",
       "SELECT NVL(descricao || NULL, 'vazio') FROM korva_ven.parametros WHERE codigo_empresa = 2",
       {},
       Value("vazio")},
      {"|| with calls, CASE and qualified names",
       "SELECT '(' || TO_CHAR(P.CODIGO_EMPRESA, '09') || ') ' || "
       "CASE WHEN P.DESCRICAO IS NULL THEN '?' ELSE P.DESCRICAO END "
       "FROM korva_ven.parametros P WHERE P.CODIGO_EMPRESA = 1",
       {},
       Value("( 01) Matriz")},
      {"|| inside function arguments",
       "SELECT UPPER('a' || NVL(NULL || 'b', 'c')) FROM DUAL",
       {},
       Value("AB")},
      {"MINUS",
       "SELECT codigo_empresa FROM korva_ven.parametros MINUS SELECT 1 FROM DUAL",
       {},
       Value(2)},
      {"^= is <>",
       "SELECT COUNT(*) FROM korva_ven.parametros WHERE codigo_empresa ^= 1",
       {},
       Value(1)},
      {"a trailing semicolon", "SELECT 3 FROM DUAL;", {}, Value(3)},
      {"LIKE is case-sensitive",
       "SELECT COUNT(*) FROM korva_ven.parametros WHERE descricao LIKE 'mat%'",
       {},
       Value(0)},
      {"UPPER LIKE finds any case",
       "SELECT COUNT(*) FROM korva_ven.parametros WHERE UPPER(descricao) LIKE :v",
       {{"v", Value("%ATR%")}},
       Value(1)},
  };
  // All rows run in one test; ASSERT_NO_THROW ends the test at the first row that throws, while a
  // wrong value only marks its row failed and the loop goes on.
  for (const Row& row : rows) {
    // Attaches the row's label to every failure reported in this iteration.
    SCOPED_TRACE(row.what);
    Value v;
    ASSERT_NO_THROW(v = queryValue(*conn, row.sql, row.binds)) << row.sql;
    // asText() in the message shows what came back even when the type is also wrong.
    EXPECT_EQ(v, row.expected) << row.sql << " gave '" << v.asText() << "'";
    // A separate check, so a number where text is expected, or the reverse, fails on its own.
    EXPECT_EQ(v.isText(), row.expected.isText()) << row.sql;
  }
}

// exec returns the number of rows changed; the second query reads the row back through the same
// schema-qualified name.
TEST_F(TranslationTest, InsertIntoSchemaTableWithColumnList) {
  EXPECT_EQ(exec(*conn, "INSERT INTO korva_ven.log_job (empresa, texto) VALUES (:e, :t)",
                 {{"e", Value(3)}, {"t", Value("x")}}),
            1);
  EXPECT_EQ(queryValue(*conn, "SELECT texto FROM korva_ven.log_job WHERE empresa = 3"), Value("x"));
}

// SYSDATE and USER must also be translated inside DDL defaults; the insert gives only id, so both
// defaults fill the row.
TEST_F(TranslationTest, SysdateAndUserAsColumnDefaults) {
  exec(*conn,
       "CREATE TABLE korva_ven.historico (id NUMBER(4), quando DATE DEFAULT SYSDATE, "
       "quem VARCHAR2(30) DEFAULT USER)");
  exec(*conn, "INSERT INTO korva_ven.historico (id) VALUES (1)");
  auto st = conn->prepare("SELECT quando, quem, SYSDATE FROM korva_ven.historico");
  ASSERT_TRUE(st->next());
  // The stored default must come back typed as DateTime, not as text or a plain number.
  ASSERT_EQ(st->column(0).type(), ValueType::DateTime);
  // 2.0 / 86400 is two seconds in days: the stored default and the SYSDATE read by this query may
  // differ by at most that.
  EXPECT_NEAR(st->column(0).dateTimeValue().days, st->column(2).asFloat(), 2.0 / 86400);
  // The session user, the same "VENDAS" the USER rows expect.
  EXPECT_EQ(st->column(1), Value("VENDAS"));
}

// TABLE() over a package function with no arguments reads a view whose name is the whole dotted
// name; the quotes keep the dots inside one name.
TEST_F(TranslationTest, TableOfAFunctionWithoutArgumentsReadsTheViewOfItsName) {
  exec(*conn,
       "CREATE VIEW \"KORVA_NFE.PKG_NOTA_FISCAL.PPL_VARIAVEIS_DADOS_INFCPL\" AS "
       "SELECT '<pedido>' CAMPO, 'Número do pedido' SIGNIFICADO FROM DUAL");
  // Both spellings must resolve: without parentheses in upper case, and with empty parentheses in
  // lower case.
  for (const char* sql :
       {"SELECT T.CAMPO, T.SIGNIFICADO FROM "
        "TABLE(KORVA_NFE.PKG_NOTA_FISCAL.PPL_VARIAVEIS_DADOS_INFCPL) T",
        "select t.campo from table(korva_nfe.pkg_nota_fiscal.ppl_variaveis_dados_infcpl()) t"}) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(queryValue(*conn, sql), Value("<pedido>"));
  }
  // With an argument there is no view to read, so the call must fail with DatabaseError.
  EXPECT_THROW(
      queryValue(*conn,
                 "SELECT * FROM TABLE(KORVA_NFE.PKG_NOTA_FISCAL.PPL_VARIAVEIS_DADOS_INFCPL(1))"),
      DatabaseError);
}

// The scan for parameters skips quoted text, block comments and line comments; only Real_1 is
// left, in the case it was written.
TEST_F(TranslationTest, BindsInsideStringsAndCommentsAreNotParameters) {
  auto st = conn->prepare(
      "SELECT ':a' /* :b */ FROM korva_ven.parametros -- :c\n WHERE codigo_empresa = :Real_1");
  EXPECT_EQ(st->parameterNames(), std::vector<std::string>{"Real_1"});
}

// Repeats are dropped without regard to case, so :B adds nothing after :b and the first spelling
// is kept; a positional :1 is listed as "1".
TEST_F(TranslationTest, ParameterNamesInOrderOfFirstAppearance) {
  auto st = conn->prepare("SELECT 1 FROM DUAL WHERE :b = 1 OR :a = 2 OR :B = 3 OR :1 = 4");
  EXPECT_EQ(st->parameterNames(), (std::vector<std::string>{"b", "a", "1"}));
}

// The expectations assume the sequence's next value is 100. Each NEXTVAL advances it, and CURRVAL
// repeats the last value (101) without advancing. The upper-case and lower-case names reach the
// same sequence.
TEST_F(TranslationTest, NextvalGivesSuccessiveNumbers) {
  const std::string sql = "SELECT KORVA_VEN.SQ_TESTE.NEXTVAL SEQUENCIAL FROM DUAL";
  EXPECT_EQ(queryValue(*conn, sql), Value(100));
  EXPECT_EQ(queryValue(*conn, "select korva_ven.sq_teste.nextval from dual"), Value(101));
  EXPECT_EQ(queryValue(*conn, "SELECT KORVA_VEN.SQ_TESTE.CURRVAL FROM DUAL"), Value(101));
  // Outside a transaction the sequence takes a short one of its own and leaves none open.
  EXPECT_FALSE(conn->inTransaction());
  // NEXTVAL inside an INSERT's VALUES list also advances the sequence, so the new row holds 102.
  exec(*conn,
       "INSERT INTO korva_ven.log_job (empresa, texto) VALUES (korva_ven.sq_teste.nextval, 'a')");
  EXPECT_EQ(queryValue(*conn, "SELECT MAX(empresa) FROM korva_ven.log_job"), Value(102));
  EXPECT_FALSE(conn->inTransaction());
}

// A fresh fixture has drawn no value in this session, so CURRVAL has nothing to return and must
// throw.
TEST_F(TranslationTest, CurrvalBeforeNextvalFails) {
  EXPECT_THROW(queryValue(*conn, "SELECT KORVA_VEN.SQ_TESTE.CURRVAL FROM DUAL"), DatabaseError);
}

// Current local time in whole seconds, encoded with the same day count the engine's dates use, so
// it can bracket the SYSDATE read by the query.
double localNowDays() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  // localtime_r fills tm with local time; tm_year counts from 1900 and tm_mon from 0, hence the
  // +1900 and +1 below.
  localtime_r(&t, &tm);
  DateParts p{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
  return encodeDateTime(p).days;
}

TEST_F(TranslationTest, SysdateArithmetic) {
  const double before = localNowDays();
  auto st = conn->prepare(
      "SELECT SYSDATE Data, SYSDATE - 1 ONTEM, trunc(SYSDATE) + 1 + 0.25 AMANHA FROM DUAL");
  ASSERT_TRUE(st->next());
  const double after = localNowDays();
  const Value now = st->column(0), yesterday = st->column(1), tomorrow = st->column(2);
  ASSERT_EQ(now.type(), ValueType::DateTime);
  ASSERT_EQ(yesterday.type(), ValueType::DateTime);
  ASSERT_EQ(tomorrow.type(), ValueType::DateTime);
  // Before and after bracket the query; the 1e-9 slack absorbs floating-point rounding of the
  // encoded days.
  EXPECT_GE(now.dateTimeValue().days, before - 1e-9);
  EXPECT_LE(now.dateTimeValue().days, after + 1e-9);
  // Whole seconds, as Oracle's SYSDATE.
  const double seconds = now.dateTimeValue().days * 86400.0;
  // Days times 86400 gives seconds, which must be within a millisecond of a whole number.
  EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
  EXPECT_NEAR(yesterday.dateTimeValue().days, now.dateTimeValue().days - 1, 1e-9);
  // trunc drops the time of day; adding 1 and then 0.25 gives tomorrow at 06:00, e.g. 45000.73
  // becomes 45001.25.
  EXPECT_DOUBLE_EQ(tomorrow.dateTimeValue().days, std::floor(now.dateTimeValue().days) + 1.25);
}

// Each case must throw DatabaseError whose message contains the named text; unknown routines are
// named in upper case with their whole dotted path.
TEST_F(TranslationTest, UnsupportedConstructsFailNamingThem) {
  struct Case {
    const char* sql;
    const char* named;
  };
  const Case cases[] = {
      {"SELECT 1 FROM korva_ven.parametros p, dual d WHERE p.descricao = d.dummy(+)", "(+)"},
      {"SELECT ROWNUM FROM DUAL", "ROWNUM"},
      {"SELECT 1 FROM DUAL CONNECT BY LEVEL < 3", "CONNECT BY"},
      {"SELECT * FROM korva_ven.parametros FOR UPDATE", "FOR UPDATE"},
      {"MERGE INTO korva_ven.parametros p USING dual ON (1 = 1) WHEN MATCHED THEN UPDATE SET "
       "descricao = 'x'",
       "MERGE"},
      {"UPDATE korva_ven.parametros SET descricao = 'x' RETURNING descricao INTO :d", "RETURNING"},
      {"SELECT * FROM TABLE(korva_nfe.pkg_nota_fiscal.ppl_variaveis_dados_infcpl)", "TABLE"},
      {"CREATE SEQUENCE korva_ven.sq_x", "CREATE SEQUENCE"},
      {"BEGIN :x := 1; END;", ":="},
      {"DECLARE v NUMBER; BEGIN NULL; END;", "DECLARE"},
      {"BEGIN IF 1 = 1 THEN NULL; END IF; END;", "IF"},
      {"BEGIN SELECT 1 INTO :x FROM DUAL; END;", "SELECT"},
      {"BEGIN FOR r IN (SELECT 1 FROM DUAL) LOOP NULL; END LOOP; END;", "FOR"},
      {"BEGIN BEGIN NULL; END; END;", "BEGIN"},
      {"SELECT korva.nao_existe(1) FROM DUAL", "KORVA.NAO_EXISTE"},
      {"SELECT pkg_x.nao_existe(1) FROM DUAL", "PKG_X.NAO_EXISTE"},
      {"SELECT korva.pkg_x.nao_existe FROM DUAL", "KORVA.PKG_X.NAO_EXISTE"},
      {"BEGIN korva_fin.pkg_x.nao_existe; END;", "KORVA_FIN.PKG_X.NAO_EXISTE"},
      {"BEGIN korva.pkg_korva.get_empresa; END;", "é uma função"},
      {"SELECT korva.falha(1) FROM DUAL", "é um procedimento"},
      {"SELECT KORVA_VEN.SQ_NAO_EXISTE.NEXTVAL FROM DUAL", "KORVA_VEN.SQ_NAO_EXISTE"},
      {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", "mais de um comando"},
      {"SELECT 'sem fim FROM DUAL", "sem fim"},
      {"BEGIN NULL;", "END"},
      // A quoted name is never taken for a text literal.
      {"SELECT \"Codigo\" FROM DUAL", "Codigo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      auto st = conn->prepare(c.sql);
      // Some constructs fail only when run, so prepare and execute both sit inside the try.
      st->execute();
      ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
      // A substring check: the message may say more, as long as it names the construct.
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

// An engine failure reports Oracle-style text in what(), while engineMessage, code and sql keep
// the engine's details and the text as the caller wrote it.
TEST_F(TranslationTest, EngineErrorsCarryTheEngineMessageAndCodeButNoBoundValue) {
  try {
    queryValue(*conn, "SELECT * FROM korva_ven.nao_existe");
    FAIL() << "no error";
  } catch (const SqliteError& e) {
    // The user reads the server's words; the engine's own text stays for diagnostics.
    EXPECT_STREQ(e.what(), "ORA-00942: a tabela ou view não existe");
    // The engine's text shows the name after translation, in upper case.
    EXPECT_NE(e.engineMessage().find("no such table: KORVA_VEN.NAO_EXISTE"), std::string::npos)
        << e.engineMessage();
    EXPECT_EQ(e.code(), 1);  // SQLITE_ERROR
    EXPECT_EQ(e.sql(), "SELECT * FROM korva_ven.nao_existe");
  }
  try {
    // Key 1 already exists, so this insert breaks the primary key; the bound text must appear
    // neither in what() nor in sql(), while sql() still shows the placeholder.
    exec(*conn, "INSERT INTO korva_ven.parametros (codigo_empresa, descricao) VALUES (1, :d)",
         {{"d", Value("segredo-do-cliente")}});
    FAIL() << "no error";
  } catch (const SqliteError& e) {
    EXPECT_EQ(e.code(), 1555);  // SQLITE_CONSTRAINT_PRIMARYKEY
    EXPECT_EQ(std::string(e.what()).find("segredo"), std::string::npos);
    EXPECT_EQ(e.sql().find("segredo"), std::string::npos);
    EXPECT_NE(e.sql().find(":d"), std::string::npos);
  }
}

// A bound key is converted to a number before it meets a numeric key column, and the lookup
// still goes through the key's index.
TEST_F(TranslationTest, ABoundKeyComparedWithANumberColumnStillUsesItsIndex) {
  // The columns of SQLite's EXPLAIN QUERY PLAN output are id, parent, notused and detail; column 3
  // is the detail text read below.
  auto st = conn->prepare(
      "EXPLAIN QUERY PLAN SELECT descricao FROM korva_ven.parametros WHERE codigo_empresa = :c");
  // The key is bound as text on purpose, to show it is converted before the comparison rather than
  // forcing a scan.
  st->bind("c", Value(std::string("1")));
  std::string plan;
  while (st->next()) plan += st->column(3).asText() + "\n";
  EXPECT_NE(plan.find("USING INDEX"), std::string::npos) << plan;
  // "01" as text still finds company 1, so the comparison is numeric and not textual.
  EXPECT_EQ(
      queryValue(*conn, "SELECT descricao FROM korva_ven.parametros WHERE codigo_empresa = :c",
                 {{"c", Value(std::string("01"))}}),
      Value("Matriz"));
}

}  // namespace
}  // namespace korva::db::sqlite::testing
