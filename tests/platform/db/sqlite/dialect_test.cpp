// The Oracle dialect as the module's statements rely on it, through the library's session on
// a demo database: each row is a statement with the result Oracle documents for it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "tests/support/demo_session.h"

namespace korva {
namespace {

// One row of the table below: the rule it belongs to, a statement, and the expected first value as
// text.
struct Case {
  const char* rule;
  const char* sql;
  const char* expected;  // the first column as text, "NULL", or the error's message
  // Bound by name before the statement opens; empty for statements without placeholders.
  std::vector<std::pair<std::string, Value>> binds = {};
};

// Runs each Case through a db::Query on the demo session's connection. Every outcome, value or
// error, becomes one string, so both are compared the same way.
class DialectTest : public ::testing::Test {
 protected:
  // The first column of the first row as text ("NULL" for Null), or the failure's message.
  std::string firstValue(const Case& c) {
    // Any std::exception is caught. A case expecting an ORA- message compares e.what() directly,
    // and an unexpected failure shows its message in the diff.
    try {
      db::Query query(demo_.connection());
      query.setSql(c.sql);
      for (const auto& [name, value] : c.binds) query.paramByName(name) = value;
      query.open();
      // An empty result yields a text no case expects, so it fails with a readable value instead
      // of reading field 0.
      if (query.isEmpty()) return "(nenhuma linha)";
      const Value v = query.field(0).value();
      // asText gives numbers with a decimal comma and dates as DD/MM/YYYY, which is how the
      // expected texts are written, e.g. "0,25" and "01/02/2024".
      return v.isNull() ? "NULL" : v.asText();
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // The trace carries both the rule and the SQL, since many rows share a rule.
      SCOPED_TRACE(std::string(c.rule) + ": " + c.sql);
      EXPECT_EQ(firstValue(c), c.expected);
    }
  }

  testing::DemoSession demo_;
};

// Every row is a SELECT on a fresh Query, so no row changes what a later row sees.
TEST_F(DialectTest, StatementsGiveOraclesDocumentedResults) {
  // Some expected values follow from the rules. 06:00 minus midnight is a quarter of a day,
  // "0,25". An empty string bound to :t is NULL. TRIM(' ') = TRIM(' ') compares NULL with NULL, so
  // COUNT gives 0. TO_CHAR(0.5) already returns the text ".5", so no decimal comma appears. The
  // (+) outer join is refused with its own message, not an ORA- code.
  runCases({
      // Oracle has no empty text: whatever a text function leaves empty is NULL.
      {"vazio", "SELECT CASE WHEN TRIM('   ') IS NULL THEN 'nulo' ELSE 'texto' END FROM DUAL",
       "nulo"},
      {"vazio", "SELECT NVL(TRIM('   '), 'x') FROM DUAL", "x"},
      {"vazio", "SELECT CASE WHEN LTRIM('   ') IS NULL THEN 'nulo' END FROM DUAL", "nulo"},
      {"vazio", "SELECT CASE WHEN RTRIM('xx', 'x') IS NULL THEN 'nulo' END FROM DUAL", "nulo"},
      {"vazio", "SELECT CASE WHEN SUBSTR('abc', 5) IS NULL THEN 'nulo' END FROM DUAL", "nulo"},
      {"vazio", "SELECT CASE WHEN REPLACE('aa', 'a') IS NULL THEN 'nulo' END FROM DUAL", "nulo"},
      {"vazio", "SELECT CASE WHEN '' || '' IS NULL THEN 'nulo' END FROM DUAL", "nulo"},
      {"vazio",
       "SELECT CASE WHEN :t IS NULL THEN 'nulo' END FROM DUAL",
       "nulo",
       {{"t", Value(std::string())}}},
      {"vazio", "SELECT COUNT(*) FROM DUAL WHERE TRIM(' ') = TRIM(' ')", "0"},
      // Number compared with text: the text is converted, or ORA-01722.
      {"número", "SELECT CASE WHEN 12 = '12' THEN 'sim' ELSE 'não' END FROM DUAL", "sim"},
      {"número", "SELECT CASE WHEN '012' = 12 THEN 'sim' ELSE 'não' END FROM DUAL", "sim"},
      {"número", "SELECT CASE WHEN '9' < 10 THEN 'sim' ELSE 'não' END FROM DUAL", "sim"},
      {"número", "SELECT CASE WHEN 12 = 'doze' THEN 'sim' END FROM DUAL",
       "ORA-01722: número inválido"},
      {"número",
       "SELECT codigo_empresa FROM korva_fis.empresa WHERE codigo_empresa = :c",
       "2",
       {{"c", Value(std::string("02"))}}},
      {"número",
       "SELECT codigo_empresa FROM korva_fis.empresa WHERE codigo_empresa = :c",
       "ORA-01722: número inválido",
       {{"c", Value(std::string("um"))}}},
      {"número", "SELECT COUNT(*) FROM korva_fis.empresa WHERE razao_social = 1",
       "ORA-01722: número inválido"},
      {"número", "SELECT COUNT(*) FROM korva_fis.empresa WHERE TO_CHAR(codigo_empresa) = 1", "1"},
      {"número", "SELECT COUNT(*) FROM korva_fis.empresa WHERE razao_social = '1'", "0"},
      {"número", "SELECT COUNT(*) FROM korva_fis.empresa WHERE NVL(codigo_empresa, 0) = '1'", "1"},
      {"número",
       "SELECT COUNT(*) FROM korva_fis.empresa WHERE NVL(codigo_empresa, 0) = :c",
       "1",
       {{"c", Value(std::string("1"))}}},
      // Date arithmetic: date - date is a number of days, date +/- number a date.
      {"datas", "SELECT SYSDATE - (SYSDATE - 1) FROM DUAL", "1"},
      {"datas", "SELECT TRUNC(SYSDATE) - TRUNC(SYSDATE - 3) FROM DUAL", "3"},
      {"datas",
       "SELECT TO_DATE('10/01/2024', 'DD/MM/YYYY') - TO_DATE('01/01/2024', 'DD/MM/YYYY') FROM "
       "DUAL",
       "9"},
      {"datas",
       "SELECT TO_DATE('01/01/2024 06:00', 'DD/MM/YYYY HH24:MI') - "
       "TO_DATE('01/01/2024', 'DD/MM/YYYY') FROM DUAL",
       "0,25"},
      {"datas", "SELECT TO_DATE('31/01/2024', 'DD/MM/YYYY') + 1 FROM DUAL", "01/02/2024"},
      {"datas", "SELECT 1 + TO_DATE('31/01/2024', 'DD/MM/YYYY') FROM DUAL", "01/02/2024"},
      {"datas", "SELECT TO_DATE('01/03/2024', 'DD/MM/YYYY') - 1 FROM DUAL", "29/02/2024"},
      // Expression columns are named by their text, so an outer query reaches them.
      {"nomes", "SELECT \"USER\" FROM (SELECT USER FROM DUAL)", "DEMO"},
      {"nomes", "SELECT \"NVL(NULL,'B')\" FROM (SELECT NVL(NULL, 'b') FROM DUAL)", "b"},
      {"nomes", "SELECT \"1+1\" FROM (SELECT 1 + 1 FROM DUAL)", "2"},
      // The server's Portuguese errors.
      {"erros", "SELECT xpto FROM DUAL", "ORA-00904: \"XPTO\": identificador inválido"},
      {"erros", "SELECT e.xpto FROM korva_fis.empresa e",
       "ORA-00904: \"E\".\"XPTO\": identificador inválido"},
      {"erros", "SELECT nao_existe(1) FROM DUAL",
       "ORA-00904: \"NAO_EXISTE\": identificador inválido"},
      {"erros", "SELECT * FROM korva_ven.nao_existe", "ORA-00942: a tabela ou view não existe"},
      {"erros", "SELECT 1 FROM DUAL WHERE", "ORA-00933: comando SQL não encerrado adequadamente"},
      {"erros", "SELECT 1 FROM DUAL d x", "ORA-00933: comando SQL não encerrado adequadamente"},
      {"erros", "XPTO 1", "ORA-00900: instrução SQL inválida"},
      {"erros", "SELECT TO_NUMBER('1a') FROM DUAL", "ORA-01722: número inválido"},
      {"erros",
       "SELECT COUNT(*) FROM korva_fis.empresa e, korva_fis.filial f "
       "WHERE f.codigo_empresa(+) = e.codigo_empresa",
       "Construção SQL não suportada pelo banco embutido: junção externa (+)"},
      // The functions the module's statements use.
      {"NVL", "SELECT NVL(NULL, 5) FROM DUAL", "5"},
      {"NVL2", "SELECT NVL2('a', 'tem', 'falta') FROM DUAL", "tem"},
      {"DECODE", "SELECT DECODE(NULL, NULL, 'nulo', 'outro') FROM DUAL", "nulo"},
      {"DECODE", "SELECT DECODE(2, 1, 'um', 2, 'dois', 'outro') FROM DUAL", "dois"},
      {"TRUNC", "SELECT TRUNC(15.79, 1) FROM DUAL", "15,7"},
      {"TRUNC",
       "SELECT TO_CHAR(TRUNC(TO_DATE('27/10/2024', 'DD/MM/YYYY'), 'MM'), 'DD/MM/YYYY') "
       "FROM DUAL",
       "01/10/2024"},
      {"TO_CHAR",
       "SELECT TO_CHAR(TO_DATE('05/03/2024 14:07', 'DD/MM/YYYY HH24:MI'), 'HH24:MI') "
       "FROM DUAL",
       "14:07"},
      {"TO_CHAR", "SELECT TO_CHAR(0.5) FROM DUAL", ".5"},
      {"TO_NUMBER", "SELECT TO_NUMBER(' 42 ') + 1 FROM DUAL", "43"},
      {"LPAD", "SELECT LPAD('7', 3, '0') FROM DUAL", "007"},
      {"RPAD", "SELECT RPAD('ab', 4, '*') FROM DUAL", "ab**"},
      {"INSTR", "SELECT INSTR('CORPORATE FLOOR', 'OR', 3, 2) FROM DUAL", "14"},
      {"INSTR", "SELECT INSTR('CORPORATE FLOOR', 'OR', -3, 2) FROM DUAL", "2"},
      {"SUBSTR", "SELECT SUBSTR('ABCDEFG', -5, 4) FROM DUAL", "CDEF"},
      {"UPPER", "SELECT UPPER('ação') FROM DUAL", "AÇÃO"},
      {"LOWER", "SELECT LOWER('ÉPOCA') FROM DUAL", "época"},
      {"REPLACE", "SELECT REPLACE('1,5', ',', '.') FROM DUAL", "1.5"},
      {"TRIM", "SELECT TRIM('  a b  ') FROM DUAL", "a b"},
      {"LTRIM", "SELECT LTRIM('xxyação', 'xy') FROM DUAL", "ação"},
      {"RTRIM", "SELECT RTRIM('São Paulo   ') || '|' FROM DUAL", "São Paulo|"},
      {"LEAST", "SELECT LEAST(3, 1, 2) FROM DUAL", "1"},
      {"GREATEST", "SELECT GREATEST('b', 'c', 'a') FROM DUAL", "c"},
      {"||", "SELECT 'a' || NULL || 'b' FROM DUAL", "ab"},
      {"LIKE", "SELECT COUNT(*) FROM DUAL WHERE 'Abc' LIKE 'a%'", "0"},
      {"CONVERTE_NUMERO_EM_HORAS", "SELECT KORVA.CONVERTE_NUMERO_EM_HORAS(0.5) FROM DUAL", "12:00"},
  });
}

// Unaliased expressions are named by their text in upper case with blanks removed, so NVL(e.nome,
// e.razao_social) becomes "NVL(E.NOME,E.RAZAO_SOCIAL)". A qualified column loses its alias prefix,
// and the lower-case alias dia comes back as DIA.
TEST_F(DialectTest, ExpressionColumnsAreNamedAsOracleNamesThem) {
  db::Query query(demo_.connection());
  query.setSql(
      "SELECT NVL(e.nome, e.razao_social), USER, SYSDATE, 1 + 1, COUNT(*), e.codigo_empresa, "
      "razao_social, TO_CHAR(SYSDATE, 'DD') dia, KORVA.PKG_KORVA.GET_EMPRESA "
      "FROM korva_fis.empresa e WHERE e.codigo_empresa = 1 GROUP BY e.codigo_empresa, "
      "e.nome, e.razao_social");
  query.open();
  std::vector<std::string> names;
  // fields() follows the select list, so the vector is compared position by position.
  for (const auto& field : query.fields()) names.push_back(field->name());
  EXPECT_EQ(names, (std::vector<std::string>{"NVL(E.NOME,E.RAZAO_SOCIAL)", "USER", "SYSDATE", "1+1",
                                             "COUNT(*)", "CODIGO_EMPRESA", "RAZAO_SOCIAL", "DIA",
                                             "KORVA.PKG_KORVA.GET_EMPRESA"}));
  // Typed as Oracle types them: SYSDATE a date, the sum a number.
  EXPECT_EQ(query.fieldByName("SYSDATE").value().type(), ValueType::DateTime);
  // The name "1+1" is looked up exactly as reported, and the sum comes back as the integer 2.
  EXPECT_EQ(query.fieldByName("1+1").value(), Value(2));
}

// Within one row, every NEXTVAL of a sequence gives the same value, even inside an expression (c
// is NEXTVAL + 0). The sequence advances once per row, and the next statement continues from the
// last value.
TEST_F(DialectTest, NextvalWrittenTwiceInARowGivesOneValuePerRow) {
  const std::string seq = "KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO";
  db::Query query(demo_.connection());
  query.setSql("SELECT " + seq + ".NEXTVAL a, " + seq + ".NEXTVAL b, " + seq +
               ".NEXTVAL + 0 c FROM korva_fis.empresa ORDER BY codigo_empresa");
  query.open();
  std::set<std::int64_t> values;
  int rows = 0;
  for (query.first(); !query.eof(); query.next()) {
    const Value a = query.fieldByName("A").value();
    EXPECT_EQ(query.fieldByName("B").value(), a);
    EXPECT_EQ(query.fieldByName("C").value(), a);
    values.insert(a.asInteger());
    ++rows;
  }
  // With a single row, the distinctness and span checks below would pass trivially.
  ASSERT_GT(rows, 1);
  // One increment per row: as many distinct, consecutive values as rows.
  EXPECT_EQ(static_cast<int>(values.size()), rows);
  // Distinct values whose span is rows - 1 are consecutive: for 3 rows, 5, 6 and 7 give 7 - 5 = 2.
  EXPECT_EQ(*values.rbegin() - *values.begin(), rows - 1);
  // Closed before setSql, so the same Query can run a new statement.
  query.close();

  // The next statement goes on from there, and CURRVAL is the row's value.
  query.setSql("SELECT " + seq + ".NEXTVAL, " + seq + ".CURRVAL FROM DUAL");
  query.open();
  // One more than the highest value seen above. CURRVAL in the same row equals that NEXTVAL.
  EXPECT_EQ(query.field(0).value(), Value(*values.rbegin() + 1));
  EXPECT_EQ(query.field(1).value(), query.field(0).value());
  query.close();

  // An insert writing it twice stores one value in both columns.
  db::Query insert(demo_.connection());
  // exec is used because neither the CREATE nor the INSERT returns rows.
  insert.setSql("CREATE TABLE korva_ven.teste_sequencia (id NUMBER, texto VARCHAR2(20))");
  insert.exec();
  insert.setSql("INSERT INTO korva_ven.teste_sequencia (id, texto) VALUES (" + seq +
                ".NEXTVAL, TO_CHAR(" + seq + ".NEXTVAL))");
  ASSERT_NO_THROW(insert.exec());
  // The count is 1 only when both NEXTVALs in the insert stored the same number in id and texto.
  query.setSql("SELECT COUNT(*) FROM korva_ven.teste_sequencia WHERE TO_CHAR(id) = texto");
  query.open();
  EXPECT_EQ(query.field(0).value(), Value(1));
}

}  // namespace
}  // namespace korva
