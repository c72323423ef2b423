// Company context, rights and permitted companies of the session user.

#include <vector>

#include "platform/core/errors.h"
#include "tests/erp/server_fixture.h"

namespace korva::erp::testing {
namespace {

// The company is bound as a double, the way the caller sends numbers.
constexpr const char* kSetEmpresa = "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;";
constexpr const char* kGetEmpresa = "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual";

// Collects column 0 of every row as integers.
std::vector<std::int64_t> column(db::DriverConnection& connection, std::string_view sql) {
  std::vector<std::int64_t> values;
  auto statement = connection.prepare(sql);
  while (statement->next()) values.push_back(statement->column(0).asInteger());
  return values;
}

using SessionObjectsTest = ServerTest;

// A second login as demo has its own session state.
TEST_F(SessionObjectsTest, CompanyIsKeptPerConnection) {
  auto other = connect("demo", kDemoPassword);

  exec(*admin_, kSetEmpresa, {{"empresa", Value(12.0)}});
  EXPECT_EQ(scalar(*admin_, kGetEmpresa), Value(12));
  // A new session has no company until SET_EMPRESA is called.
  EXPECT_TRUE(scalar(*other, kGetEmpresa).isNull()) << "a new session has no company yet";

  exec(*other, kSetEmpresa, {{"empresa", Value(3.0)}});
  EXPECT_EQ(scalar(*other, kGetEmpresa), Value(3));
  EXPECT_EQ(scalar(*admin_, kGetEmpresa), Value(12));
}

TEST_F(SessionObjectsTest, SetEmpresaAcceptsZeroAndRefusesInvalidCompanies) {
  exec(*admin_, kSetEmpresa, {{"empresa", Value(12.0)}});
  // The values are refused because company 99 does not exist, 12.5 has a fraction, -1 is negative
  // and "doze" is text. Each refusal leaves the company at 12.
  for (const Value& invalid : {Value(99.0), Value(12.5), Value(-1.0), Value("doze")}) {
    SCOPED_TRACE(invalid.asText());
    EXPECT_THROW(exec(*admin_, kSetEmpresa, {{"empresa", invalid}}), DatabaseError);
    EXPECT_EQ(scalar(*admin_, kGetEmpresa), Value(12)) << "a refused company changes nothing";
  }
  // An empty "DEFAULT COMPANY" connects with company 0.
  exec(*admin_, kSetEmpresa, {{"empresa", Value(0.0)}});
  EXPECT_EQ(scalar(*admin_, kGetEmpresa), Value(0));
}

TEST_F(SessionObjectsTest, RightsOfTheSessionUser) {
  constexpr const char* kPermissions =
      "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, "
      "NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
      "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL";
  auto flags = [&](db::DriverConnection& connection) {
    auto statement = connection.prepare(kPermissions);
    EXPECT_TRUE(statement->next());
    return std::vector<std::int64_t>{statement->column(0).asInteger(),
                                     statement->column(1).asInteger(),
                                     statement->column(2).asInteger()};
  };
  // consulta was saved with canUpdate false, so only NO_UPDATE is 1.
  auto consulta = connect("consulta", kConsultaPassword);
  EXPECT_EQ(flags(*admin_), (std::vector<std::int64_t>{0, 0, 0}));
  EXPECT_EQ(flags(*consulta), (std::vector<std::int64_t>{0, 1, 0}));

  // A user the ERP keeps no rights for gets Null, which the callers read as 0.
  exec(*admin_, "DELETE FROM KORVA.PERMISSAO_USUARIO WHERE USUARIO = 'CONSULTA'");
  // The rights are looked up under the uppercase name CONSULTA. With the row deleted, the result
  // is null rather than 0.
  EXPECT_TRUE(scalar(*consulta, "SELECT korva.pkg_korva.get_NO_UPDATE FROM DUAL").isNull());
}

// Company 13 is added after setup. The user with every company sees it, and consulta, limited to 1
// and 2, does not.
TEST_F(SessionObjectsTest, EachUserSeesOnlyTheCompaniesGranted) {
  auto consulta = connect("consulta", kConsultaPassword);
  // A company created later is seen by a user with every company, not by the others.
  exec(*admin_, "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (13, 'Nova')");

  constexpr const char* kPermitidas =
      "SELECT X.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS X ORDER BY 1";
  EXPECT_EQ(column(*admin_, kPermitidas), (std::vector<std::int64_t>{1, 2, 3, 12, 13}));
  EXPECT_EQ(column(*consulta, kPermitidas), (std::vector<std::int64_t>{1, 2}));

  // The list of the companies window filters with the function instead.
  constexpr const char* kPorFuncao =
      "select codigo_empresa from korva_fis.empresa where KORVA.PERMISSAO_EMPRESA(codigo_empresa) "
      "= 1 order by codigo_empresa";
  // The function filter must agree with the view row for row.
  EXPECT_EQ(column(*admin_, kPorFuncao), (std::vector<std::int64_t>{1, 2, 3, 12, 13}));
  EXPECT_EQ(column(*consulta, kPorFuncao), (std::vector<std::int64_t>{1, 2}));

  struct Case {
    Value company;
    std::int64_t demo, consulta;
  };
  // Columns are the company, DEMO's result and CONSULTA's result. Company 3 is granted only to
  // DEMO, 99 does not exist, and a null company gives 0 for both.
  for (const Case& c : {Case{Value(1.0), 1, 1}, Case{Value(3.0), 1, 0}, Case{Value(99.0), 0, 0},
                        Case{Value(), 0, 0}}) {
    SCOPED_TRACE(c.company.asText());
    constexpr const char* kPermissao = "SELECT KORVA.PERMISSAO_EMPRESA(:empresa) FROM DUAL";
    EXPECT_EQ(scalar(*admin_, kPermissao, {{"empresa", c.company}}), Value(c.demo));
    EXPECT_EQ(scalar(*consulta, kPermissao, {{"empresa", c.company}}), Value(c.consulta));
  }
}

}  // namespace
}  // namespace korva::erp::testing
