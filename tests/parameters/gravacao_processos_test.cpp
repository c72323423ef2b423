// Two workstations (two korva-host processes on the same database file, each with the built
// library) saving different companies at the same time: every save waits its turn for the
// short write transaction, none sees a locked file, and no update is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The number of saves in each script. The last limit stored is `base + kGravacoes`, so 112 for
// company 1 and 312 for company 3.
constexpr int kGravacoes = 12;

std::string le(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  std::ostringstream texto;
  texto << in.rdbuf();
  return texto.str();
}

class GravacaoProcessosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent runs of the suite from sharing scripts
    // and transcripts. The fresh database copy gives both hosts the same known starting file.
    pasta_ = fs::temp_directory_path() / ("korva-gravacao-" + std::to_string(::getpid()));
    fs::create_directories(pasta_);
    banco_ = korva::testing::DemoDatabase::freshCopy();
  }
  void TearDown() override {
    // The `error_code` overloads keep a failed cleanup from throwing in TearDown.
    std::error_code ignored;
    fs::remove_all(pasta_, ignored);
    fs::remove(banco_, ignored);
  }

  // A script that saves company `empresa` (row `linha` of the list) `kGravacoes` times, each
  // with another limit; the last one is `base` + kGravacoes.
  fs::path script(int empresa, int linha, int base) {
    // The escaped `\\n` puts a literal backslash-n into the script, so the whole connection string
    // stays one quoted argument on one script line.
    std::string s = "call DBSyncXE \"SERVER NAME=" + banco_.string() +
                    "\\nUSER NAME=demo\\nPASSWORD=demo\\nDEFAULT COMPANY=1\"\n"
                    "call Ex_F_ParametrosVenda modal\n";
    // Each round selects the row, checks that it belongs to the expected company, opens the
    // editor, types `base + i` and saves. The round then requires no message and a return to the
    // list, so any error the save shows fails the script.
    for (int i = 1; i <= kGravacoes; ++i) {
      s += "row cxGridParametros " + std::to_string(linha) + "\n" +
           "expect cxGridParametros cell " + std::to_string(linha) + " CODIGO_EMPRESA \"" +
           std::to_string(empresa) + "\"\n" +
           "click btnAltera\n"
           "expect-window \"Detalhes Parâmetros Módulo de Vendas\"\n"
           "type @PERCENTUAL_LIMITE_TROCA \"" +
           std::to_string(base + i) +
           "\"\n"
           "click B_Grava\n"
           "expect-no-message\n"
           "expect-window \"Parâmetros Módulo de Vendas\"\n";
    }
    s += "close\ncall LibExit\n";
    const fs::path arquivo = pasta_ / ("empresa-" + std::to_string(empresa) + ".script");
    // The temporary stream is flushed and closed at the end of this statement, before the host
    // reads the file.
    std::ofstream(arquivo, std::ios::binary) << s;
    return arquivo;
  }

  // Runs korva-host on the script; its exit status, with the transcript beside the script.
  int executa(const fs::path& arquivo) {
    const fs::path saida = fs::path(arquivo).replace_extension(".out");
    // The offscreen platform lets the host run without a display. Each host logs to its own file,
    // and stdout and stderr both go to the transcript.
    const std::string comando = "QT_QPA_PLATFORM=offscreen KORVA_LOG_FILE='" +
                                (pasta_ / (arquivo.stem().string() + ".log")).string() + "' '" +
                                KORVA_HOST_EXE + "' --library '" + KORVA_LIBRARY_FILE + "' --db '" +
                                banco_.string() + "' --script '" + arquivo.string() + "' > '" +
                                saida.string() + "' 2>&1";
    const int status = std::system(comando.c_str());
    // A host that did not exit normally yields -1, which fails the zero-status check.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A separate connection opened after both hosts ended returns the first column of the first row
  // as text, or an empty string when there is no row.
  std::string consulta(const std::string& sql) {
    db::Connection connection(erp::makeEngine());
    connection.setDatabase(banco_.string());
    connection.setUser("DEMO");
    connection.setPassword("demo");
    connection.setTypeMappingRules(db::oracleSessionTypeRules());
    connection.open();
    db::Query query(connection);
    query.setSql(sql);
    query.open();
    return query.isEmpty() ? std::string() : query.field(0).asText();
  }

  fs::path pasta_;
  fs::path banco_;
};

TEST_F(GravacaoProcessosTest, TwoWorkstationsSavingDifferentCompaniesNeverSeeALockedFile) {
  const fs::path primeira = script(1, 1, 100);
  const fs::path segunda = script(3, 3, 300);
  // `std::launch::async` gives each host its own thread, so the two processes really overlap.
  auto a = std::async(std::launch::async, [&] { return executa(primeira); });
  auto b = std::async(std::launch::async, [&] { return executa(segunda); });
  const int statusA = a.get();
  const int statusB = b.get();
  const std::string saidaA = le(fs::path(primeira).replace_extension(".out"));
  const std::string saidaB = le(fs::path(segunda).replace_extension(".out"));
  EXPECT_EQ(statusA, 0) << saidaA;
  EXPECT_EQ(statusB, 0) << saidaB;
  for (const std::string* saida : {&saidaA, &saidaB}) {
    EXPECT_EQ(saida->find("locked"), std::string::npos) << *saida;
  }
  // Only the last value of each company's script may remain. A lost update would leave an earlier
  // limit, such as 111.
  EXPECT_EQ(consulta("SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros "
                     "WHERE CODIGO_EMPRESA = 1"),
            std::to_string(100 + kGravacoes));
  EXPECT_EQ(consulta("SELECT PERCENTUAL_LIMITE_TROCA FROM korva_ven.parametros "
                     "WHERE CODIGO_EMPRESA = 3"),
            std::to_string(300 + kGravacoes));
}

}  // namespace
}  // namespace korva::parameters
