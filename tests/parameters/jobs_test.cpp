// The jobs of the automatic processes through a save's plan and apply: each case starts from a
// few parameter rows and jobs, saves one company and checks the job queue and every company's
// row.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "erp/server/accounts.h"
#include "erp/server/jobs.h"
#include "erp/server/server.h"
#include "parameters/horas.h"
#include "parameters/jobs_gravacao.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "record_fixture.h"
#include "tests/support/demo_session.h"

namespace korva::parameters::testing {
namespace {

using jobs::Processo;

// No hour / no number.
constexpr int kNulo = -1;

// Minutes since midnight; for example hhmm(8, 30) is 510.
int hhmm(int h, int m) {
  return h * 60 + m;
}

// Answers the questions from a list and keeps what was shown.
class InteracaoRoteirizada : public jobs::InteracaoJobs {
 public:
  // Answers consumed from the front by confirma, one per question asked.
  std::deque<bool> respostas;
  // Every question in the order asked, compared whole with a case's expected list.
  std::vector<std::string> perguntas;
  std::string recusada;
  std::string foco;

  // Records the message and the focused control, then throws Abort. grava catches it and returns
  // false, so a refusal ends the planning.
  [[noreturn]] void recusa(const std::string& aviso, std::string_view f) override {
    recusada = aviso;
    foco = std::string(f);
    throw Abort();
  }
  [[noreturn]] void interrompe() override { throw Abort(); }
  bool confirma(const std::string& pergunta) override {
    perguntas.push_back(pergunta);
    // When no scripted answer is left, the answer is No.
    if (respostas.empty()) return false;
    const bool sim = respostas.front();
    respostas.pop_front();
    return sim;
  }
  std::string textoRotina() override { return rotina; }
  // The routine text the delinquency process checks; tests replace it to exercise that check.
  std::string rotina = "KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA";
};

// A company's row before the save, written straight to the table by preparaLinha.
struct LinhaInicial {
  int empresa;
  int ligado;   // the switch
  int minutos;  // kNulo: null hour
  int numero;   // kNulo: null number
};

// A queued job: its number and the time of day of its next run, in minutes. The defaulted == lets
// whole vectors be compared.
struct JobEsperado {
  std::int64_t job;
  int minutos;
  bool operator==(const JobEsperado&) const = default;
};

struct LinhaEsperada {
  int empresa;
  int minutos;
  int numero;
  bool operator==(const LinhaEsperada&) const = default;
};

// Printers so that gtest shows readable values when vectors differ.
std::ostream& operator<<(std::ostream& os, const JobEsperado& j) {
  return os << "job " << j.job << " às " << horas::textoDeMinutos(j.minutos);
}
std::ostream& operator<<(std::ostream& os, const LinhaEsperada& l) {
  return os << "empresa " << l.empresa << " hora " << l.minutos << " job " << l.numero;
}

class JobsTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    // A job of something else: the next free number is 8.
    criaJob(7, hhmm(3, 0), " begin null; end; ");
  }

  // NEXT_DATE is tomorrow plus the day fraction of the hour. For example, hhmm(3, 0) gives 0.125,
  // which is 03:00 tomorrow.
  void criaJob(std::int64_t job, int minutos, const std::string& what) {
    exec(
        "INSERT INTO DBA_JOBS (JOB, NEXT_DATE, INTERVAL, WHAT) VALUES (:j, TRUNC(SYSDATE) + 1 + "
        ":h, 'trunc(SYSDATE) + 1', :w)",
        {{"j", Value(job)}, {"h", Value(horas::fracaoDeMinutos(minutos))}, {"w", Value(what)}});
  }

  void preparaLinha(const jobs::ProcessoJob& p, const LinhaInicial& l) {
    // Processes without a number column get no number clause, and the bind "n" is added only when
    // that clause exists. kNulo writes null.
    const std::string numero =
        p.colunaNumeroJob.empty() ? std::string() : ", " + std::string(p.colunaNumeroJob) + " = :n";
    Binds binds = {{"l", Value(l.ligado)},
                   {"h", l.minutos == kNulo ? Value() : Value(horas::fracaoDeMinutos(l.minutos))},
                   {"c", Value(l.empresa)}};
    if (!numero.empty()) binds.push_back({"n", l.numero == kNulo ? Value() : Value(l.numero)});
    exec("UPDATE korva_ven.parametros SET " + std::string(p.chave) + " = :l, " +
             std::string(p.colunaHora) + " = :h" + numero + " WHERE CODIGO_EMPRESA = :c",
         binds);
  }

  // Plans the save of one company as the editor leaves it (the switch, the hour text and the
  // fraction the hour field writes) and applies it with the row in one transaction.
  // Returns false when the plan stopped the save.
  bool grava(Processo processo, int empresa, bool novo, int ligado, const std::string& texto) {
    const jobs::ProcessoJob& p = jobs::processo(processo);
    registro_ = openRecord();
    if (novo) {
      registro_->insert();
      registro_->fieldByName("CODIGO_EMPRESA").setValue(Value(empresa));
    } else {
      moveTo(*registro_, empresa);
      registro_->edit();
    }
    registro_->fieldByName(p.chave).setValue(Value(ligado));
    registro_->fieldByName(p.colunaTextoHora).setValue(Value(texto));
    // Mirrors the hour field: the fraction is written only when its minutes differ from the stored
    // ones, or when nothing is stored and the text is not empty. For example, stored 0.25 with
    // "06:00" gives 360 on both sides, so nothing is written. An empty text over a null hour
    // leaves the hour null.
    const int minutos = horas::minutosDoTexto(texto);
    const Value atual = registro_->fieldByName(p.colunaHora).value();
    const bool muda =
        atual.isNull() ? !texto.empty() : horas::minutosDaFracao(atual.asFloat()) != minutos;
    if (muda) {
      registro_->fieldByName(p.colunaHora).setValue(Value(horas::fracaoDeMinutos(minutos)));
    }
    std::function<void(db::Connection&)> aplica;
    try {
      // planejaJobs may throw Abort, through recusa or interrompe. In that case no transaction is
      // opened and nothing is applied.
      aplica = jobs::aplicacaoJobs(*registro_, jobs::planejaJobs(*registro_, ui_, {processo}));
    } catch (const Abort&) {
      return false;
    }
    // The job changes and the row are posted and committed in one transaction. commitUpdates comes
    // only after the commit.
    connection_->startTransaction();
    aplica(*connection_);
    registro_->post();
    registro_->applyUpdates();
    connection_->commit();
    registro_->commitUpdates();
    return true;
  }

  std::vector<JobEsperado> filaDeJobs() {
    std::vector<JobEsperado> fila;
    auto statement = connection_->driverConnection().prepare(
        "SELECT JOB, NEXT_DATE - TRUNC(NEXT_DATE) FROM DBA_JOBS ORDER BY JOB");
    while (statement->next()) {
      fila.push_back({statement->column(0).asInteger(),
                      horas::minutosDaFracao(statement->column(1).asFloat())});
    }
    return fila;
  }

  // Every company's row that holds an hour or a number of the process.
  std::vector<LinhaEsperada> linhas(const jobs::ProcessoJob& p) {
    // Without a number column, NULL is selected, so that column reads as kNulo. Rows holding
    // neither an hour nor a number are left out, so a company whose columns were cleared
    // disappears from the result.
    const std::string numero =
        p.colunaNumeroJob.empty() ? std::string("NULL") : std::string(p.colunaNumeroJob);
    auto statement = connection_->driverConnection().prepare(
        "SELECT CODIGO_EMPRESA, " + std::string(p.colunaHora) + ", " + numero +
        " FROM korva_ven.parametros WHERE " + std::string(p.colunaHora) + " IS NOT NULL OR " +
        numero + " IS NOT NULL ORDER BY CODIGO_EMPRESA");
    std::vector<LinhaEsperada> resultado;
    while (statement->next()) {
      const Value hora = statement->column(1);
      const Value n = statement->column(2);
      resultado.push_back({static_cast<int>(statement->column(0).asInteger()),
                           hora.isNull() ? kNulo : horas::minutosDaFracao(hora.asFloat()),
                           n.isNull() ? kNulo : static_cast<int>(n.asInteger())});
    }
    return resultado;
  }

  InteracaoRoteirizada ui_;
  // Kept after grava so a test can read the fields the save set, such as DESC_PROXIMA_EXEC_MEC.
  std::unique_ptr<db::Dataset> registro_;
};

std::string pergunta(const char* hora, bool cancelamento) {
  // The cancellation process uses its own spelling of the verb. The text must match character for
  // character, including the two blanks before the comma.
  return std::string("Atenção! Já existe um outro JOB cadastrado no horário: ") + hora +
         (cancelamento ? "  , desejá realmente alterar o horário do JOB?"
                       : "  , deseja realmente alterar o horário do JOB?");
}

constexpr const char* kCancelamentoSemHora =
    "É necessário informar o horário para o cancelamento dos pedidos! Verifique a Aba Pedido.";
constexpr const char* kHoraInvalida = "Atenção! Hora Inválida. Por favor verifique.";

// One table row. The first part sets up the database and the save; the part after "Expected" is
// compared with what grava, ui_, filaDeJobs and linhas return.
struct Caso {
  const char* nome;
  Processo processo;
  std::vector<LinhaInicial> linhas;
  std::vector<JobEsperado> jobs;  // besides job 7
  int empresa;
  bool novo;
  int ligado;
  const char* texto;
  std::vector<bool> respostas;
  // Expected
  bool gravado;
  std::vector<std::string> perguntas;
  std::string recusa;
  std::vector<JobEsperado> fila;  // the whole queue
  std::vector<LinhaEsperada> resultado;
};

// Each case: name, process; rows before (company, switch, hour, number) and jobs besides job 7;
// the save (company, new record, switch, hour text, answers); then what is expected: saved, the
// questions, the refusal, the whole queue and every company's row of the process.
// clang-format off
const Caso kCasos[] = {
    {"primeira empresa liga o cancelamento", Processo::CancelamentoPedido,
     {}, {},
     1, false, 1, "06:00", {},
     true, {}, "", {{7, hhmm(3, 0)}, {8, hhmm(6, 0)}}, {{1, hhmm(6, 0), 8}}},
    {"segunda empresa na mesma hora já gravada adota o job", Processo::CancelamentoPedido,
     {{1, 1, hhmm(6, 0), 5}, {2, 0, hhmm(6, 0), kNulo}}, {{5, hhmm(6, 0)}},
     2, false, 1, "06:00", {},
     true, {}, "", {{5, hhmm(6, 0)}, {7, hhmm(3, 0)}}, {{1, hhmm(6, 0), 5}, {2, hhmm(6, 0), 5}}},
    {"segunda empresa na mesma hora, gravada outra: move e copia", Processo::CancelamentoPedido,
     {{1, 1, hhmm(6, 0), 5}, {2, 0, hhmm(9, 0), kNulo}}, {{5, hhmm(6, 0)}},
     2, false, 1, "06:00", {},
     true, {}, "", {{7, hhmm(3, 0)}, {8, hhmm(6, 0)}}, {{1, hhmm(6, 0), 8}, {2, hhmm(6, 0), 8}}},
    {"segunda empresa na mesma hora, sem hora gravada: move e copia", Processo::CancelamentoPedido,
     {{1, 1, hhmm(6, 0), 5}, {2, 0, kNulo, kNulo}}, {{5, hhmm(6, 0)}},
     2, false, 1, "06:00", {},
     true, {}, "", {{7, hhmm(3, 0)}, {8, hhmm(6, 0)}}, {{1, hhmm(6, 0), 8}, {2, hhmm(6, 0), 8}}},
    {"outra hora, Não: nada muda", Processo::CancelamentoPedido,
     {{1, 1, hhmm(6, 0), 5}, {2, 0, hhmm(6, 0), kNulo}}, {{5, hhmm(6, 0)}},
     2, false, 1, "07:00", {false},
     false, {pergunta("06:00", true)}, "", {{5, hhmm(6, 0)}, {7, hhmm(3, 0)}}, {{1, hhmm(6, 0), 5}, {2, hhmm(6, 0), kNulo}}},
    {"outra hora, Sim: move e copia", Processo::CancelamentoPedido,
     {{1, 1, hhmm(6, 0), 5}, {2, 0, hhmm(6, 0), kNulo}}, {{5, hhmm(6, 0)}},
     2, false, 1, "07:00", {true},
     true, {pergunta("06:00", true)}, "", {{7, hhmm(3, 0)}, {8, hhmm(7, 0)}}, {{1, hhmm(7, 0), 8}, {2, hhmm(7, 0), 8}}},
    {"Sim às 00:00 também move", Processo::MaiorAcumulo,
     {{1, 1, hhmm(6, 0), 5}, {2, 0, hhmm(0, 0), kNulo}}, {{5, hhmm(6, 0)}},
     2, false, 1, "00:00", {true},
     true, {pergunta("06:00", false)}, "", {{7, hhmm(3, 0)}, {8, hhmm(0, 0)}}, {{1, hhmm(0, 0), 8}, {2, hhmm(0, 0), 8}}},
    {"registro novo em outra hora, Sim: move e copia", Processo::CancelamentoPedido,
     {{1, 1, hhmm(6, 0), 5}}, {{5, hhmm(6, 0)}},
     8, true, 1, "07:00", {true},
     true, {pergunta("06:00", true)}, "", {{7, hhmm(3, 0)}, {8, hhmm(7, 0)}}, {{1, hhmm(7, 0), 8}, {8, hhmm(7, 0), 8}}},
    {"registro novo na hora do job: adota", Processo::CancelamentoPedido,
     {{1, 1, hhmm(6, 0), 5}}, {{5, hhmm(6, 0)}},
     8, true, 1, "06:00", {},
     true, {}, "", {{5, hhmm(6, 0)}, {7, hhmm(3, 0)}}, {{1, hhmm(6, 0), 5}, {8, hhmm(6, 0), 5}}},
    {"a pergunta cita a hora da menor empresa", Processo::Inadimplencia,
     {{5, 1, hhmm(7, 0), 5}, {2, 1, hhmm(6, 0), 5}}, {{5, hhmm(6, 0)}},
     1, false, 1, "08:00", {false},
     false, {pergunta("06:00", false)}, "", {{5, hhmm(6, 0)}, {7, hhmm(3, 0)}}, {{2, hhmm(6, 0), 5}, {5, hhmm(7, 0), 5}}},
    {"desliga enquanto outra mantém: o job fica", Processo::Pontualidade,
     {{1, 1, hhmm(6, 0), 5}, {2, 1, hhmm(6, 0), 5}}, {{5, hhmm(6, 0)}},
     2, false, 0, "06:00", {},
     true, {}, "", {{5, hhmm(6, 0)}, {7, hhmm(3, 0)}}, {{1, hhmm(6, 0), 5}, {2, hhmm(6, 0), kNulo}}},
    {"desliga na última: o job sai", Processo::Pontualidade,
     {{1, 1, hhmm(6, 0), 5}}, {{5, hhmm(6, 0)}},
     1, false, 0, "06:00", {},
     true, {}, "", {{7, hhmm(3, 0)}}, {{1, hhmm(6, 0), kNulo}}},
    {"cancelamento às 00:00 recusado", Processo::CancelamentoPedido,
     {}, {},
     1, false, 1, "00:00", {},
     false, {}, kCancelamentoSemHora, {{7, hhmm(3, 0)}}, {}},
    {"inatividade às 00:00 aceita", Processo::Inatividade,
     {}, {},
     1, false, 1, "00:00", {},
     true, {}, "", {{7, hhmm(3, 0)}, {8, hhmm(0, 0)}}, {{1, hhmm(0, 0), 8}}},
    {"texto que não é HH:MM vale 00:00", Processo::MaiorAcumulo,
     {}, {},
     1, false, 1, "ab:cd", {},
     true, {}, "", {{7, hhmm(3, 0)}, {8, hhmm(0, 0)}}, {{1, hhmm(0, 0), 8}}},
    {"24:00 recusado", Processo::MaiorAcumulo,
     {}, {},
     1, false, 1, "24:00", {},
     false, {}, kHoraInvalida, {{7, hhmm(3, 0)}}, {}},
    {"08:60 recusado", Processo::Pontualidade,
     {}, {},
     1, false, 1, "08:60", {},
     false, {}, kHoraInvalida, {{7, hhmm(3, 0)}}, {}},
    {"lembrete sempre no job 200001", Processo::Lembrete,
     {}, {},
     1, false, 1, "08:00", {},
     true, {}, "", {{7, hhmm(3, 0)}, {200001, hhmm(8, 0)}}, {{1, hhmm(8, 0), kNulo}}},
    {"lembrete muda de hora: recria e copia", Processo::Lembrete,
     {{1, 1, hhmm(8, 0), kNulo}, {2, 1, hhmm(8, 0), kNulo}}, {{200001, hhmm(8, 0)}},
     1, false, 1, "09:30", {},
     true, {}, "", {{7, hhmm(3, 0)}, {200001, hhmm(9, 30)}}, {{1, hhmm(9, 30), kNulo}, {2, hhmm(9, 30), kNulo}}},
    {"lembrete em registro novo: recria na sua hora", Processo::Lembrete,
     {{1, 1, hhmm(8, 0), kNulo}}, {{200001, hhmm(8, 0)}},
     8, true, 1, "10:00", {},
     true, {}, "", {{7, hhmm(3, 0)}, {200001, hhmm(10, 0)}}, {{1, hhmm(10, 0), kNulo}, {8, hhmm(10, 0), kNulo}}},
    {"lembrete desligado enquanto outra mantém", Processo::Lembrete,
     {{1, 1, hhmm(8, 0), kNulo}, {2, 1, hhmm(8, 0), kNulo}}, {{200001, hhmm(8, 0)}},
     1, false, 0, "08:00", {},
     true, {}, "", {{7, hhmm(3, 0)}, {200001, hhmm(8, 0)}}, {{1, hhmm(8, 0), kNulo}, {2, hhmm(8, 0), kNulo}}},
    {"lembrete desligado na última", Processo::Lembrete,
     {{1, 1, hhmm(8, 0), kNulo}}, {{200001, hhmm(8, 0)}},
     1, false, 0, "08:00", {},
     true, {}, "", {{7, hhmm(3, 0)}}, {{1, hhmm(8, 0), kNulo}}},
    {"exposição com número 0 ganha um número", Processo::MaiorExposicao,
     {{1, 0, kNulo, 0}}, {},
     1, false, 1, "06:00", {},
     true, {}, "", {{7, hhmm(3, 0)}, {8, hhmm(6, 0)}}, {{1, hhmm(6, 0), 8}}},
    {"exposição recriada sob o seu número", Processo::MaiorExposicao,
     {{1, 1, hhmm(6, 0), 5}}, {{5, hhmm(6, 0)}},
     1, false, 1, "07:15", {},
     true, {}, "", {{5, hhmm(7, 15)}, {7, hhmm(3, 0)}}, {{1, hhmm(7, 15), 5}}},
    {"exposição desligada: remove e limpa", Processo::MaiorExposicao,
     {{1, 1, hhmm(6, 0), 5}}, {{5, hhmm(6, 0)}},
     1, false, 0, "06:00", {},
     true, {}, "", {{7, hhmm(3, 0)}}, {}},
    {"exposição sem hora recusada", Processo::MaiorExposicao,
     {}, {},
     1, false, 1, "", {},
     false, {}, "É necessário informar o horário para o JOB de Maior Exposição Cliente! Verifique na aba \"Maior Acúmulo (CISP) / Maior Exposição Cliente\".",
     {{7, hhmm(3, 0)}}, {}},
};
// clang-format on

TEST_F(JobsTest, TheSaveMakesTheQueueMatchTheSettings) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    // TearDown and SetUp run again for each case, so every case starts from the same fresh data
    // with only job 7 queued.
    TearDown();
    SetUp();
    const jobs::ProcessoJob& p = jobs::processo(c.processo);
    for (const auto& l : c.linhas) preparaLinha(p, l);
    for (const auto& j : c.jobs) criaJob(j.job, j.minutos, " begin null; end; ");
    // A fresh interaction per case, so questions, refusals and a changed routine do not leak into
    // the next case.
    ui_ = InteracaoRoteirizada();
    ui_.respostas.assign(c.respostas.begin(), c.respostas.end());

    EXPECT_EQ(grava(c.processo, c.empresa, c.novo, c.ligado, c.texto), c.gravado);
    EXPECT_EQ(ui_.perguntas, c.perguntas);
    EXPECT_EQ(ui_.recusada, c.recusa);
    EXPECT_EQ(filaDeJobs(), c.fila);
    EXPECT_EQ(linhas(p), c.resultado);
  }
}

TEST(JobsIntervalo, TheHourIsTheShortestPointTextThatReadsBackAsTheSameNumber) {
  // Two blanks follow the "+". The fraction is written as the shortest text that reads back as the
  // same double.
  EXPECT_EQ(jobs::intervaloJob(0.25), "trunc(SYSDATE) + 1 +  0.25");
  EXPECT_EQ(jobs::intervaloJob(0.5), "trunc(SYSDATE) + 1 +  0.5");
  EXPECT_EQ(jobs::intervaloJob(0), "trunc(SYSDATE) + 1 +  0");
  const std::string prefixo = "trunc(SYSDATE) + 1 +  ";
  for (int minutos = 0; minutos < horas::kMinutosDia; ++minutos) {
    const double hora = horas::fracaoDeMinutos(minutos);
    const std::string texto = jobs::intervaloJob(hora);
    // rfind with position 0 tests that the text starts with the prefix.
    ASSERT_EQ(texto.rfind(prefixo, 0), 0u) << texto;
    const std::string numero = texto.substr(prefixo.size());
    EXPECT_EQ(numero.find_first_not_of("0123456789."), std::string::npos) << numero;
    // Exact equality, not a tolerance: the text must give back the very double for every minute of
    // the day.
    EXPECT_EQ(std::strtod(numero.c_str(), nullptr), hora) << numero;
  }
}

// The job a first company creates: its number, first run, interval and body.
TEST_F(JobsTest, AFirstCompanyCreatesTheJobWithItsScheduleAndBody) {
  // Reminders always use job 200001. The other processes take 8, the first free number after job
  // 7.
  const struct {
    Processo processo;
    std::int64_t job;
    const char* corpo;
  } casos[] = {
      {Processo::Lembrete, 200001,
       " begin      KORVA.PKG_NOTIFICACAO.NOTIFICA_TITULOS_VENCENDO_DIA;     COMMIT;        end;"
       "             "},
      {Processo::CancelamentoPedido, 8,
       " begin      KORVA_VEN.PKG_PEDIDO.CANCELAR_PEDIDOS_PENDENTES;     COMMIT;        end;"
       "             "},
      {Processo::Pontualidade, 8,
       " begin      korva.pkg_korva.Set_Empresa(2 ) ;      "
       "korva_fin.pkg_historico_pontual_cliente.gerar_pontualidade_cliente;     COMMIT;        "
       "end;             "},
      {Processo::Inatividade, 8,
       " begin      korva.pkg_korva.Set_Empresa(2 ) ;      korva_fin.pkg_cliente.bloqueio_"
       "inatividade;     COMMIT;        end;             "},
      // The checked name: trimmed and in upper case.
      {Processo::Inadimplencia, 8,
       " begin      korva.pkg_korva.Set_Empresa(2 ) ;  KORVA_FIN.PKG_CLIENTE.BLOQUEIO_"
       "INADIMPLENCIA;    COMMIT;        end;             "},
      {Processo::MaiorAcumulo, 8,
       " begin      korva.pkg_korva.Set_Empresa(2 ) ;      KORVA_FIN.PKG_CLIENTE_ACUMULO_DEBITO."
       "CALCULA_ACUMULO_CLIENTE(0, SYSDATE-1, SYSDATE-1);     COMMIT;        end;             "},
      {Processo::MaiorExposicao, 8,
       " begin        korva_fin.pkg_cliente_acumulo_debito.calcula_maior_exposicao(0, SYSDATE-1);"
       "    COMMIT;  end;      "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(jobs::processo(c.processo).chave);
    TearDown();
    SetUp();
    // Given with blanks and in lower case; the delinquency body expects it trimmed and in upper
    // case.
    ui_.rotina = "  korva_fin.pkg_cliente.bloqueio_inadimplencia ";
    // Company 2 saves, which is why several bodies call Set_Empresa(2 ).
    ASSERT_TRUE(grava(c.processo, 2, false, 1, "08:30"));
    const double amanha = scalar("SELECT TRUNC(SYSDATE) + 1 FROM DUAL").asDateTime().days;
    const Binds job = {{"j", Value(c.job)}};
    EXPECT_EQ(scalar("SELECT WHAT FROM DBA_JOBS WHERE JOB = :j", job), Value(c.corpo));
    // 08:30 as the fraction the hour text gives, to its last digit.
    EXPECT_EQ(scalar("SELECT INTERVAL FROM DBA_JOBS WHERE JOB = :j", job),
              Value("trunc(SYSDATE) + 1 +  0.35416666666666663"));
    const double proxima =
        scalar("SELECT NEXT_DATE FROM DBA_JOBS WHERE JOB = :j", job).asDateTime().days;
    // The first run is tomorrow's midnight plus the fraction for 08:30.
    EXPECT_NEAR(proxima, amanha + horas::fracaoDeMinutos(hhmm(8, 30)), 1e-9);
    // Only this process also copies the next run into DESC_PROXIMA_EXEC_MEC on the record.
    if (c.processo == Processo::MaiorExposicao) {
      EXPECT_NEAR(registro_->fieldByName("DESC_PROXIMA_EXEC_MEC").value().asDateTime().days,
                  proxima, 1e-9);
    }
  }
}

// The job a save created runs its body in the saving company once its hour has passed, and is
// scheduled for the next day at the same hour.
TEST_F(JobsTest, AJobCreatedByASaveRunsAtItsHourInTheSavingCompany) {
  ASSERT_TRUE(grava(Processo::Inatividade, 2, false, 1, "06:00"));
  // The file name includes the random seed and the fixture's address, so concurrent runs do not
  // share a file.
  const std::filesystem::path arquivo =
      std::filesystem::temp_directory_path() /
      ("korva_jobs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
       std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".db");
  std::filesystem::remove(arquivo);
  // The copy needs an account to be read back as the server's users are.
  erp::UserRights todas;
  todas.allCompanies = true;
  // The user must exist before the copy is made, so that it is present in the copy.
  erp::saveUser(connection_->driverConnection(), "demo", "demo-senha", todas);
  // Copies the database, with job 8 in its queue, into the file that the server functions open.
  exec("VACUUM INTO '" + arquivo.string() + "'");
  // The destructor deletes the file and its -wal and -shm companions, ignoring errors. It runs on
  // every exit, including a failed ASSERT.
  struct Remove {
    std::filesystem::path p;
    ~Remove() {
      std::error_code ignorado;
      for (const char* sufixo : {"", "-wal", "-shm"}) {
        std::filesystem::remove(p.string() + sufixo, ignorado);
      }
    }
  } remove{arquivo};
  const double agora = scalar("SELECT SYSDATE FROM DUAL").asDateTime().days;
  const double primeira = scalar("SELECT NEXT_DATE FROM DBA_JOBS WHERE JOB = 8").asDateTime().days;
  // The server clock a minute past the first run (job 7, at 03:00, is due by then too).
  erp::setClockOffset(arquivo.string(), (primeira - agora) * 86400 + 60);

  const erp::JobRunSummary resumo = erp::runDueJobs(arquivo.string());
  // Two successes: job 7 and job 8.
  ASSERT_EQ(resumo.succeeded(), 2) << resumo.report();

  db::Connection outra(erp::makeEngine());
  outra.setDatabase(arquivo.string());
  outra.setUser("demo");
  outra.setPassword("demo-senha");
  outra.open();
  auto le = [&](const std::string& sql) {
    auto statement = outra.driverConnection().prepare(sql);
    // Returns the first column of the first row, or a null Value when there is no row.
    return statement->next() ? statement->column(0) : Value();
  };
  // The routine ran with company 2 set, as its body asks.
  EXPECT_EQ(le("SELECT CODIGO_EMPRESA FROM \"KORVA$CALL_LOG\" WHERE ROUTINE = "
               "'KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INATIVIDADE'"),
            Value(2));
  // After running, the job is due again one day later at the same hour.
  EXPECT_NEAR(le("SELECT NEXT_DATE FROM DBA_JOBS WHERE JOB = 8").asDateTime().days, primeira + 1,
              1e-6);
}

TEST_F(JobsTest, TheDelinquencyRoutineMustBeARegisteredProcedure) {
  const struct {
    const char* rotina;
    const char* texto;  // the hour text: an empty one would be refused after the routine
  } casos[] = {
      {"KORVA_FIN.PKG_CLIENTE.NAO_EXISTE", "08:00"},
      {"KORVA_FIN.PKG_CLIENTE.BLOQUEIO_INADIMPLENCIA; DELETE FROM DBA_JOBS", "08:00"},
      {"", "08:00"},
      {"BLOQUEIO", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.rotina);
    TearDown();
    SetUp();
    ui_.rotina = c.rotina;
    // Every one of these routine texts is refused. The second case appends a further statement to
    // a valid name.
    EXPECT_FALSE(grava(Processo::Inadimplencia, 1, false, 1, c.texto));
    EXPECT_EQ(ui_.recusada,
              "Atenção! Rotina de Bloqueio por Inadimplência inválida ou não cadastrada. "
              "Verifique a Aba Bloqueio / Desbloqueio.");
    EXPECT_EQ(ui_.foco, "edtRotinaInadimplencia");
    // The refusal leaves the queue as SetUp made it.
    EXPECT_EQ(filaDeJobs(), (std::vector<JobEsperado>{{7, hhmm(3, 0)}}));
  }
}

// Moving a shared job writes the queue, another company and the row: an error in the middle
// takes all of it back, the row's numbers included.
TEST_F(JobsTest, AnErrorInTheApplyLeavesJobsRowsAndNumbersAsBefore) {
  const jobs::ProcessoJob& cancelamento = jobs::processo(Processo::CancelamentoPedido);
  const jobs::ProcessoJob& acumulo = jobs::processo(Processo::MaiorAcumulo);
  // Company 1 runs cancellation at 06:00 with job 5; company 2 has it off, with 09:00 stored.
  // Saving company 2 at 06:00 moves the shared job to a new number, as in the table's "move e
  // copia" case, and the accumulation job then gets 9.
  preparaLinha(cancelamento, {1, 1, hhmm(6, 0), 5});
  preparaLinha(cancelamento, {2, 0, hhmm(9, 0), kNulo});
  criaJob(5, hhmm(6, 0), " begin null; end; ");
  // The second creation (job 9, largest accumulation) fails.
  exec(
      "CREATE TRIGGER falha_job_9 BEFORE INSERT ON DBA_JOBS WHEN NEW.JOB = 9 "
      "BEGIN SELECT RAISE(ABORT, 'falha forçada'); END");

  auto registro = openRecord();
  moveTo(*registro, 2);
  registro->edit();
  for (const auto* p : {&cancelamento, &acumulo}) {
    registro->fieldByName(p->chave).setValue(Value(1));
    registro->fieldByName(p->colunaTextoHora).setValue(Value("06:00"));
    // 0.25 is the fraction for 06:00, written directly instead of through grava.
    registro->fieldByName(p->colunaHora).setValue(Value(0.25));
  }
  auto aplica = jobs::aplicacaoJobs(
      *registro,
      jobs::planejaJobs(*registro, ui_, {Processo::CancelamentoPedido, Processo::MaiorAcumulo}));
  connection_->startTransaction();
  // The trigger's abort on job 9 surfaces as DatabaseError midway through the apply.
  EXPECT_THROW(aplica(*connection_), DatabaseError);
  connection_->rollback();

  // Job 8, created before the failure, is gone after the rollback, and job 5 stays.
  EXPECT_EQ(filaDeJobs(), (std::vector<JobEsperado>{{5, hhmm(6, 0)}, {7, hhmm(3, 0)}}));
  EXPECT_EQ(linhas(cancelamento),
            (std::vector<LinhaEsperada>{{1, hhmm(6, 0), 5}, {2, hhmm(9, 0), kNulo}}));
  // The number fields of the open record are checked without any call to restauraLinha.
  EXPECT_TRUE(registro->fieldByName("NUMERO_JOB_CANCEL_PEDIDO").isNull());
  EXPECT_TRUE(registro->fieldByName("NUMERO_JOB_MAIOR_ACUMULO").isNull());
  // The user's input stays.
  EXPECT_EQ(registro->fieldByName("CANCELAR_AUT_PEDIDOS").value().asInteger(), 1);
}

TEST_F(JobsTest, TheApplyReturnsTheRowValuesItSetSoThatARollbackCanPutThemBack) {
  const jobs::ProcessoJob& p = jobs::processo(Processo::MaiorExposicao);
  preparaLinha(p, {1, 1, hhmm(6, 0), 5});
  criaJob(5, hhmm(6, 0), " begin null; end; ");
  auto registro = openRecord();
  moveTo(*registro, 1);
  registro->edit();
  // Switching the process off makes the apply clear the number and hour.
  registro->fieldByName(p.chave).setValue(Value(0));
  const Value proximaAntes = registro->fieldByName("DESC_PROXIMA_EXEC_MEC").value();
  std::vector<jobs::ValorAnterior> anteriores;
  auto aplica = jobs::aplicacaoJobs(
      *registro, jobs::planejaJobs(*registro, ui_, {Processo::MaiorExposicao}),
      [&](std::vector<jobs::ValorAnterior> valores) { anteriores = std::move(valores); });
  connection_->startTransaction();
  aplica(*connection_);
  EXPECT_TRUE(registro->fieldByName(p.colunaNumeroJob).isNull());
  EXPECT_TRUE(registro->fieldByName(p.colunaHora).isNull());
  // The rollback restores the database only. The record keeps the cleared fields until
  // restauraLinha runs.
  connection_->rollback();

  // Puts the replaced values back: job 5, 06:00 and the earlier next-run value.
  jobs::restauraLinha(*registro, anteriores);
  EXPECT_EQ(registro->fieldByName(p.colunaNumeroJob).value().asInteger(), 5);
  EXPECT_EQ(horas::minutosDaFracao(registro->fieldByName(p.colunaHora).value().asFloat()),
            hhmm(6, 0));
  EXPECT_EQ(registro->fieldByName("DESC_PROXIMA_EXEC_MEC").value(), proximaAntes);
  EXPECT_EQ(filaDeJobs(), (std::vector<JobEsperado>{{5, hhmm(6, 0)}, {7, hhmm(3, 0)}}));
}

// Another workstation switches the process on between this save's plan and its apply: the
// apply writes nothing and a new plan adopts the job the other one created.
TEST_F(JobsTest, AnApplyOnAChangedStateWritesNothingAndANewPlanSeesTheFreshState) {
  const jobs::ProcessoJob& p = jobs::processo(Processo::Pontualidade);
  auto registro = openRecord();
  moveTo(*registro, 2);
  registro->edit();
  registro->fieldByName(p.chave).setValue(Value(1));
  registro->fieldByName(p.colunaTextoHora).setValue(Value("06:00"));
  registro->fieldByName(p.colunaHora).setValue(Value(0.25));
  // Planned while no company runs the process.
  auto aplica =
      jobs::aplicacaoJobs(*registro, jobs::planejaJobs(*registro, ui_, {Processo::Pontualidade}));

  // The other save: company 1 on at 06:00 with job 8.
  preparaLinha(p, {1, 1, hhmm(6, 0), 8});
  criaJob(8, hhmm(6, 0), " begin null; end; ");

  connection_->startTransaction();
  // The state changed between plan and apply, so the apply throws JobsDesatualizados.
  EXPECT_THROW(aplica(*connection_), jobs::JobsDesatualizados);
  connection_->rollback();
  // The failed apply did not give the record a number.
  EXPECT_TRUE(registro->fieldByName(p.colunaNumeroJob).isNull());
  EXPECT_EQ(filaDeJobs(), (std::vector<JobEsperado>{{7, hhmm(3, 0)}, {8, hhmm(6, 0)}}));

  // A new plan sees job 8 at the same hour and adopts it. No job is added, and both rows carry 8.
  auto novamente =
      jobs::aplicacaoJobs(*registro, jobs::planejaJobs(*registro, ui_, {Processo::Pontualidade}));
  connection_->startTransaction();
  novamente(*connection_);
  registro->post();
  registro->applyUpdates();
  connection_->commit();
  EXPECT_EQ(filaDeJobs(), (std::vector<JobEsperado>{{7, hhmm(3, 0)}, {8, hhmm(6, 0)}}));
  EXPECT_EQ(linhas(p), (std::vector<LinhaEsperada>{{1, hhmm(6, 0), 8}, {2, hhmm(6, 0), 8}}));
}

// Two workstations switch punctuality on in two companies at the same time, each planning
// before the other applies: the second apply finds the state changed, plans again and ends
// with one job that both companies carry at one hour.
TEST(JobsDuasEstacoes, TheSecondSaveAppliesOnTheFreshState) {
  // Two connections to one fresh copy stand in for two workstations sharing a database.
  const std::filesystem::path arquivo = korva::testing::DemoDatabase::freshCopy();
  struct Remove {
    std::filesystem::path p;
    ~Remove() {
      std::error_code ignorado;
      for (const char* sufixo : {"", "-wal", "-shm"}) {
        std::filesystem::remove(p.string() + sufixo, ignorado);
      }
    }
  } remove{arquivo};
  auto conecta = [&] {
    auto c = std::make_unique<db::Connection>(erp::makeEngine());
    c->setDatabase(arquivo.string());
    c->setUser("demo");
    c->setPassword("demo");
    c->setTypeMappingRules(db::oracleSessionTypeRules());
    c->open();
    return c;
  };
  auto a = conecta();
  auto b = conecta();
  const jobs::ProcessoJob& p = jobs::processo(Processo::Pontualidade);
  // Nobody runs the process yet.
  a->startTransaction();
  {
    db::Query q(*a);
    q.setSql(
        "UPDATE korva_ven.parametros SET ATIVA_POLITICA_PONTUALIDADE = 0, "
        "NUMERO_JOB_PONTUALIDADE = NULL");
    q.exec();
    q.setSql("DELETE FROM DBA_JOBS WHERE WHAT LIKE '%gerar_pontualidade_cliente%'");
    q.exec();
  }
  a->commit();

  // No answers are queued, so any question would be answered No. The check further down expects
  // none to be asked.
  InteracaoRoteirizada ui;
  auto edita = [&](db::Connection& c, int empresa) {
    auto registro = std::make_unique<db::Dataset>(c);
    ParametrosRecord::configure(*registro);
    registro->open();
    // Opens the parameter record on the given connection and switches the process on for the
    // company at 06:00.
    EXPECT_TRUE(registro->locate("CODIGO_EMPRESA", Value(empresa)));
    registro->edit();
    registro->fieldByName(p.chave).setValue(Value(1));
    registro->fieldByName(p.colunaTextoHora).setValue(Value("06:00"));
    registro->fieldByName(p.colunaHora).setValue(Value(0.25));
    return registro;
  };
  auto grava = [](db::Connection& c, db::Dataset& registro,
                  const std::function<void(db::Connection&)>& aplica) {
    c.startTransaction();
    try {
      aplica(c);
    } catch (...) {
      // Rolls back before rethrowing, so a failed apply does not leave the connection inside a
      // transaction.
      c.rollback();
      throw;
    }
    registro.post();
    registro.applyUpdates();
    c.commit();
    registro.commitUpdates();
  };
  auto registroA = edita(*a, 2);
  auto registroB = edita(*b, 3);
  // Both plans are made before either applies, so both see that nobody runs the process.
  auto aplicaA =
      jobs::aplicacaoJobs(*registroA, jobs::planejaJobs(*registroA, ui, {Processo::Pontualidade}));
  auto aplicaB =
      jobs::aplicacaoJobs(*registroB, jobs::planejaJobs(*registroB, ui, {Processo::Pontualidade}));
  grava(*a, *registroA, aplicaA);
  // B's apply finds the job A created and refuses to write.
  EXPECT_THROW(grava(*b, *registroB, aplicaB), jobs::JobsDesatualizados);
  EXPECT_TRUE(registroB->fieldByName(p.colunaNumeroJob).isNull());
  // A new plan for B sees A's job at the same hour and adopts it without asking.
  grava(
      *b, *registroB,
      jobs::aplicacaoJobs(*registroB, jobs::planejaJobs(*registroB, ui, {Processo::Pontualidade})));
  EXPECT_TRUE(ui.perguntas.empty());

  db::Query q(*a);
  q.setSql(
      "SELECT J.JOB, COUNT(*) FROM DBA_JOBS J WHERE J.WHAT LIKE '%gerar_pontualidade_cliente%' "
      "GROUP BY J.JOB");
  q.open();
  // Exactly one job carries the punctuality body.
  ASSERT_EQ(q.recordCount(), 1);
  const Value job = q.field(0).value();
  q.close();
  q.setSql(
      "SELECT CODIGO_EMPRESA, NUMERO_JOB_PONTUALIDADE, HR_EXECUCAO_JOB_PONTUALIDADE FROM "
      "korva_ven.parametros WHERE ATIVA_POLITICA_PONTUALIDADE = 1 ORDER BY CODIGO_EMPRESA");
  q.open();
  std::vector<std::int64_t> empresas;
  for (q.first(); !q.eof(); q.next()) {
    empresas.push_back(q.field(0).value().asInteger());
    EXPECT_EQ(q.field(1).value().asInteger(), job.asInteger());
    EXPECT_EQ(horas::minutosDaFracao(q.field(2).value().asFloat()), hhmm(6, 0));
  }
  // Companies 2 and 3 are both on, carry the same job, and run at 06:00.
  EXPECT_EQ(empresas, (std::vector<std::int64_t>{2, 3}));
}

}  // namespace
}  // namespace korva::parameters::testing
