// Two workstations (korva-host processes with the built library) on one database file: saves
// of different companies all land, a save over a change the other made since it read the row
// is refused with the user's input kept, and a long read never holds a save up.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "erp/server/server.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/type_mapping.h"
#include "tests/support/demo_session.h"

namespace korva::parameters {
namespace {

namespace fs = std::filesystem;

// Saves per workstation in the burst: enough to interleave many transactions, few enough to
// keep the test well under 20 s on a loaded machine.
constexpr int kGravacoesPorEstacao = 5;

struct Execucao {
  int status = -1;
  std::string saida;
};

class EstacoesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::temp_directory_path() / ("korva-estacoes-" + std::to_string(::getpid()));
    fs::create_directories(pasta_);
    banco_ = korva::testing::DemoDatabase::freshCopy();
  }
  void TearDown() override {
    std::error_code ignorado;
    fs::remove_all(pasta_, ignorado);
    for (const char* lado : {"", "-wal", "-shm"}) fs::remove(banco_.string() + lado, ignorado);
  }

  std::string inicio() const {
    return "call DBSyncXE \"SERVER NAME=" + banco_.string() +
           "\\nUSER NAME=demo\\nPASSWORD=demo\\nDEFAULT COMPANY=1\"\n";
  }
  static std::string limite(int empresa) {
    return "\"SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros WHERE CODIGO_EMPRESA = " +
           std::to_string(empresa) + "\"";
  }
  // Opens company `empresa` (row `linha` of the list) in the editor and types `valor`.
  static std::string altera(int empresa, int linha, int valor) {
    return "row cxGridParametros " + std::to_string(linha) + "\n" +
           "expect cxGridParametros cell " + std::to_string(linha) + " CODIGO_EMPRESA \"" +
           std::to_string(empresa) + "\"\n" +
           "click btnAltera\n"
           "expect-window \"Detalhes Parâmetros Módulo de Vendas\"\n"
           "type @PERCENTUAL_LIMITE_TROCA \"" +
           std::to_string(valor) + "\"\n";
  }

  // Runs korva-host on `script`; its exit status and transcript.
  Execucao executa(const std::string& nome, const std::string& script) {
    const fs::path arquivo = pasta_ / (nome + ".script");
    const fs::path saida = pasta_ / (nome + ".out");
    std::ofstream(arquivo, std::ios::binary) << script;
    const std::string comando =
        "QT_QPA_PLATFORM=offscreen KORVA_LOG_FILE='" + (pasta_ / (nome + ".log")).string() + "' '" +
        KORVA_HOST_EXE + "' --library '" + KORVA_LIBRARY_FILE + "' --db '" + banco_.string() +
        "' --script '" + arquivo.string() + "' > '" + saida.string() + "' 2>&1";
    const int status = std::system(comando.c_str());
    std::ifstream in(saida, std::ios::binary);
    std::ostringstream texto;
    texto << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, texto.str()};
  }

  // Runs workstations A and B at once; each script must run to its end.
  void ambasTerminam(const std::string& a, const std::string& b) {
    auto fb = std::async(std::launch::async, [&] { return executa("b", b); });
    auto fa = std::async(std::launch::async, [&] { return executa("a", a); });
    const Execucao ea = fa.get();
    const Execucao eb = fb.get();
    EXPECT_EQ(ea.status, 0) << ea.saida;
    EXPECT_EQ(eb.status, 0) << eb.saida;
  }

  std::unique_ptr<db::Connection> conecta() {
    auto c = std::make_unique<db::Connection>(erp::makeEngine());
    c->setDatabase(banco_.string());
    c->setUser("DEMO");
    c->setPassword("demo");
    c->setTypeMappingRules(db::oracleSessionTypeRules());
    c->open();
    return c;
  }
  std::string consulta(const std::string& sql) {
    auto c = conecta();
    db::Query query(*c);
    query.setSql(sql);
    query.open();
    return query.isEmpty() ? std::string() : query.field(0).asText();
  }

  static void semTrava(const Execucao& e) {
    EXPECT_EQ(e.saida.find("locked"), std::string::npos) << e.saida;
    EXPECT_EQ(e.saida.find("ORA-00054"), std::string::npos) << e.saida;
  }

  fs::path pasta_;
  fs::path banco_;
};

TEST_F(EstacoesTest, BothSavingDifferentCompaniesStoreEveryValueTheyWrote) {
  // Each save is checked against the file right after it: a lost update fails at once.
  auto script = [&](int empresa, int linha, int base) {
    std::string s = inicio() + "call Ex_F_ParametrosVenda modal\n";
    for (int i = 1; i <= kGravacoesPorEstacao; ++i) {
      s += altera(empresa, linha, base + i) +
           "click B_Grava\n"
           "expect-no-message\n"
           "expect-sql " +
           limite(empresa) + " \"" + std::to_string(base + i) + "\"\n";
    }
    return s + "close\ncall LibExit\n";
  };
  auto a = std::async(std::launch::async, [&] { return executa("a", script(1, 1, 100)); });
  auto b = std::async(std::launch::async, [&] { return executa("b", script(3, 3, 300)); });
  const Execucao ea = a.get();
  const Execucao eb = b.get();
  EXPECT_EQ(ea.status, 0) << ea.saida;
  EXPECT_EQ(eb.status, 0) << eb.saida;
  semTrava(ea);
  semTrava(eb);
  EXPECT_EQ(consulta("SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros "
                     "WHERE CODIGO_EMPRESA = 1"),
            std::to_string(100 + kGravacoesPorEstacao));
  EXPECT_EQ(consulta("SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros "
                     "WHERE CODIGO_EMPRESA = 3"),
            std::to_string(300 + kGravacoesPorEstacao));
}

TEST_F(EstacoesTest, ASaveOverAChangeTheOtherMadeSinceItReadIsRefusedAndKeepsTheInput) {
  // The editor reads its record afresh when the edit begins, so B must begin editing company 1
  // before A's save lands. B saves company 3 (A waits for that), then at once begins editing
  // company 1; A, after the signal, still has to open the list and the editor, so B's read comes
  // first. B then waits for A's value and saves the same column over it.
  const std::string b = inicio() + "call Ex_F_ParametrosVenda modal\n" + altera(3, 3, 37) +
                        "click B_Grava\n"
                        "expect-no-message\n" +
                        altera(1, 1, 22) + "wait-sql " + limite(1) +
                        " \"11\" 30\n"
                        "click B_Grava\n"
                        "expect-message \"Registro não encontrado ou alterado por outro "
                        "usuário.\"\n"
                        "answer OK\n"
                        "expect-window \"Detalhes Parâmetros Módulo de Vendas\"\n"
                        "expect @PERCENTUAL_LIMITE_TROCA text \"22\"\n"
                        "expect-sql " +
                        limite(1) +
                        " \"11\"\n"
                        "close\n"
                        "expect-message \"Dados alterados. Deseja gravar o registro?\"\n"
                        "answer Não\n"
                        "close\n"
                        "call LibExit\n";
  const std::string a = inicio() + "wait-sql " + limite(3) + " \"37\" 30\n" +
                        "call Ex_F_ParametrosVenda modal\n" + altera(1, 1, 11) +
                        "click B_Grava\n"
                        "expect-no-message\n"
                        "close\n"
                        "call LibExit\n";
  ambasTerminam(a, b);
  EXPECT_EQ(consulta("SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros "
                     "WHERE CODIGO_EMPRESA = 1"),
            "11");
}

// The DANFE text as a column like the others: a save that left it be does not write it back over
// the other workstation's change, and a save that changed it too is refused with the typed text
// kept. As above, B begins its edit of company 1 before A's save lands.
TEST_F(EstacoesTest, TheOtherWorkstationsDanfeTextIsNeverOverwritten) {
  const std::string danfe =
      "\"SELECT DADOS_ADICIONAIS_DANFE FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 1\"";
  auto abreDanfe = [] {
    return std::string(
        "page PageControl1 \"Faturamento\"\n"
        "page PageControl4 \"Dados Adicionais Danfe\"\n");
  };
  const struct {
    const char* nome;
    std::string digitaB;  // what B changes in company 1
    std::string gravacaoB;
    const char* limiteFinal;
  } casos[] = {
      {"B changes another column", "type @PERCENTUAL_LIMITE_TROCA \"22\"\n", "expect-no-message\n",
       "22"},
      {"B changes the text too", abreDanfe() + "type mmDados \"Texto de B\"\n",
       "expect-message \"Registro não encontrado ou alterado por outro usuário.\"\n"
       "answer OK\n"
       "expect-window \"Detalhes Parâmetros Módulo de Vendas\"\n"
       "expect mmDados text \"Texto de B\"\n"
       "close\n"
       "expect-message \"Dados alterados. Deseja gravar o registro?\"\n"
       "answer Não\n",
       nullptr},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TearDown();  // each case on a file of its own
    SetUp();
    const std::string limiteAntes = consulta(
        "SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 1");
    const std::string b = inicio() + "call Ex_F_ParametrosVenda modal\n" + altera(3, 3, 37) +
                          "click B_Grava\n"
                          "expect-no-message\n"
                          "row cxGridParametros 1\n"
                          "click btnAltera\n"
                          "expect-window \"Detalhes Parâmetros Módulo de Vendas\"\n" +
                          caso.digitaB + "wait-sql " + danfe + " \"Texto de A\" 30\n" +
                          "click B_Grava\n" + caso.gravacaoB + "close\ncall LibExit\n";
    const std::string a = inicio() + "wait-sql " + limite(3) + " \"37\" 30\n" +
                          "call Ex_F_ParametrosVenda modal\n"
                          "row cxGridParametros 1\n"
                          "click btnAltera\n"
                          "expect-window \"Detalhes Parâmetros Módulo de Vendas\"\n" +
                          abreDanfe() +
                          "type mmDados \"Texto de A\"\n"
                          "click B_Grava\n"
                          "expect-no-message\n"
                          "close\n"
                          "call LibExit\n";
    ambasTerminam(a, b);
    EXPECT_EQ(consulta("SELECT DADOS_ADICIONAIS_DANFE FROM korva_ven.parametros "
                       "WHERE CODIGO_EMPRESA = 1"),
              "Texto de A");
    EXPECT_EQ(consulta("SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros "
                       "WHERE CODIGO_EMPRESA = 1"),
              caso.limiteFinal ? std::string(caso.limiteFinal) : limiteAntes);
  }
}

TEST_F(EstacoesTest, ALongReadOfAnotherWorkstationNeverHoldsASaveUp) {
  auto leitor = conecta();
  auto leitura = leitor->driverConnection().prepare(
      "SELECT CODIGO_EMPRESA, PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros "
      "ORDER BY CODIGO_EMPRESA DESC");
  ASSERT_TRUE(leitura->next());  // the read stays open from here on
  const std::string antes =
      consulta("SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros WHERE CODIGO_EMPRESA = 1");
  std::string s = inicio() + "call Ex_F_ParametrosVenda modal\n";
  for (int i = 1; i <= 5; ++i) {
    s += altera(1, 1, 50 + i) + "click B_Grava\nexpect-no-message\n";
  }
  s += "close\ncall LibExit\n";
  const Execucao e = executa("gravacoes", s);
  EXPECT_EQ(e.status, 0) << e.saida;
  semTrava(e);
  // The long read still sees the file as it was when it began.
  Value primeiro;
  while (leitura->next()) {
    if (leitura->column(0).asInteger() == 1) primeiro = leitura->column(1);
  }
  leitura->reset();
  EXPECT_EQ(primeiro.isNull() ? std::string() : primeiro.asText(), antes);
  EXPECT_EQ(consulta("SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros "
                     "WHERE CODIGO_EMPRESA = 1"),
            "55");
}

}  // namespace
}  // namespace korva::parameters
