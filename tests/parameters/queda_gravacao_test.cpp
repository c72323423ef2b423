// A workstation that dies in the middle of a save (killed at each step of the save's write
// transaction, or right after its commit): the file reopens sound, and the company's row, its
// DANFE text, its note and its jobs are either all as before or all as saved.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "erp/server/server.h"
#include "parameters/ponto_gravacao.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/type_mapping.h"
#include "tests/parameters/validacao_test_support.h"

namespace korva::parameters::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kEmpresa = 3;

// The save of one workstation, run by hand in a child process.
class EstacaoQueCai : public PlanoTest {
 public:
  void TestBody() override {}
  void prepara() { SetUp(); }

  // Turns on the inactivity job (a job registered, its number put into the row), changes a
  // column, the DANFE text and the note, and saves.
  bool salva() {
    const auto g = grava(kEmpresa, [&](db::Dataset& r) {
      poe(r, "PROCESSA_BLOQUEIO_INATIVIDADE", Value(1));
      poe(r, "QUANTIDADE_DIAS_DESBLOQUEADO", Value(30));
      poe(r, "ULTIMA_COMPRA_REALIZADA", Value(90));
      poe(r, "PERCENTUAL_LIMITE_TROCA", Value(41));
      editor->mmDados->setText("Texto novo da DANFE");
      db::Dataset& nota = *lista->Q_ObservacaoBloqueioDevolucao;
      if (!nota.active()) nota.open();
      nota.edit();
      nota.fieldByName("OBSERVACAO").setValue(Value("Nota nova"));
    });
    return g.gravou;
  }
  fs::path arquivo() const { return session->path(); }
};

// What a save of EstacaoQueCai touches, read on a connection of its own.
struct Estado {
  std::string integridade;
  std::string linha;  // every column of the company's row
  std::string jobs;   // every job of the catalogue
};

std::string texto(db::Connection& c, const std::string& sql) {
  db::Query q(c);
  q.setSql(sql);
  q.open();
  std::string t;
  for (q.first(); !q.eof(); q.next()) {
    for (int i = 0; i < q.fieldCount(); ++i) {
      const Value v = q.field(i).value();
      t += (v.isNull() ? std::string("<null>") : v.asText()) + "|";
    }
    t += "\n";
  }
  return t;
}

Estado le(const fs::path& arquivo) {
  db::Connection c(erp::makeEngine());
  c.setDatabase(arquivo.string());
  c.setUser("DEMO");
  c.setPassword("demo");
  c.setTypeMappingRules(db::oracleSessionTypeRules());
  c.open();
  return {texto(c, "PRAGMA integrity_check"),
          texto(c, "SELECT * FROM korva_ven.parametros WHERE CODIGO_EMPRESA = " +
                       std::to_string(kEmpresa)),
          texto(c, "SELECT * FROM DBA_JOBS ORDER BY 1")};
}

std::string coluna(const fs::path& arquivo, const std::string& nome) {
  db::Connection c(erp::makeEngine());
  c.setDatabase(arquivo.string());
  c.setUser("DEMO");
  c.setPassword("demo");
  c.setTypeMappingRules(db::oracleSessionTypeRules());
  c.open();
  return texto(c, "SELECT " + nome + " FROM korva_ven.parametros WHERE CODIGO_EMPRESA = " +
                      std::to_string(kEmpresa));
}

void removeBanco(const fs::path& arquivo) {
  std::error_code ignorado;
  for (const char* lado : {"", "-wal", "-shm"}) {
    fs::remove(arquivo.string() + lado, ignorado);
  }
}

// Runs the save in a child process, killed at `ponto` (after the commit when there is none).
// Gives the file and its state before the save; the child's end is checked here.
std::pair<fs::path, Estado> salvaECai(std::optional<PontoGravacao> ponto) {
  int caminho[2], segue[2];
  EXPECT_EQ(pipe(caminho), 0);
  EXPECT_EQ(pipe(segue), 0);
  const pid_t filho = fork();
  if (filho == 0) {
    close(caminho[0]);
    close(segue[1]);
    EstacaoQueCai estacao;
    estacao.prepara();
    const std::string p = estacao.arquivo().string();
    if (write(caminho[1], p.data(), p.size()) != static_cast<ssize_t>(p.size())) _exit(10);
    close(caminho[1]);
    char sinal = 0;
    if (read(segue[0], &sinal, 1) != 1) _exit(11);
    if (ponto) {
      defineOuvintePontoGravacao([alvo = *ponto](PontoGravacao atual) {
        if (atual == alvo) raise(SIGKILL);
      });
    }
    const bool gravou = estacao.salva();
    if (!ponto && gravou) raise(SIGKILL);  // the power goes right after the commit
    _exit(gravou ? 12 : 13);
  }
  close(caminho[1]);
  close(segue[0]);
  std::string p;
  char buffer[512];
  for (ssize_t n; (n = read(caminho[0], buffer, sizeof buffer)) > 0;) p.append(buffer, n);
  close(caminho[0]);
  std::optional<Estado> antes;
  if (!p.empty()) antes = le(p);
  const char sinal = 1;
  EXPECT_EQ(write(segue[1], &sinal, 1), 1);
  close(segue[1]);
  int status = 0;
  waitpid(filho, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_TRUE(antes.has_value());
  return {p, antes.value_or(Estado{})};
}

TEST(QuedaGravacaoTest, AKilledSaveLeavesTheOldRecordWholeAndTheFileSound) {
  fs::remove(korva::testing::DemoDatabase::freshCopy());  // the demo is made once, here
  const struct {
    const char* nome;
    PontoGravacao ponto;
  } casos[] = {{"after the jobs", PontoGravacao::Plano},
               {"after the row", PontoGravacao::Registro},
               {"after the DANFE text", PontoGravacao::DadosAdicionaisDanfe},
               {"after the note", PontoGravacao::Observacao}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto [arquivo, antes] = salvaECai(caso.ponto);
    ASSERT_FALSE(arquivo.empty());
    const Estado depois = le(arquivo);
    EXPECT_EQ(depois.integridade, "ok|\n");
    EXPECT_EQ(depois.linha, antes.linha);
    EXPECT_EQ(depois.jobs, antes.jobs);
    removeBanco(arquivo);
  }
}

TEST(QuedaGravacaoTest, ASaveKilledRightAfterItsCommitIsStoredWhole) {
  fs::remove(korva::testing::DemoDatabase::freshCopy());
  const auto [arquivo, antes] = salvaECai(std::nullopt);
  ASSERT_FALSE(arquivo.empty());
  const Estado depois = le(arquivo);
  EXPECT_EQ(depois.integridade, "ok|\n");
  EXPECT_EQ(coluna(arquivo, "PERCENTUAL_LIMITE_TROCA"), "41|\n");
  EXPECT_EQ(coluna(arquivo, "PROCESSA_BLOQUEIO_INATIVIDADE"), "1|\n");
  EXPECT_EQ(coluna(arquivo, "DADOS_ADICIONAIS_DANFE"), "Texto novo da DANFE|\n");
  EXPECT_EQ(coluna(arquivo, "OBSERVACAO"), "Nota nova|\n");
  // The job the save registered is in the catalogue under the number stored in the row.
  const std::string numero = coluna(arquivo, "NUMERO_JOB_INATIVIDADE");
  ASSERT_NE(numero, "<null>|\n");
  EXPECT_NE(depois.jobs, antes.jobs);
  EXPECT_NE(("\n" + depois.jobs).find("\n" + numero.substr(0, numero.size() - 2) + "|"),
            std::string::npos)
      << depois.jobs;
  removeBanco(arquivo);
}

}  // namespace
}  // namespace korva::parameters::testing
