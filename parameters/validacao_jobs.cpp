/*
 * Job steps of the save validation. Each step plans one automatic process through
 * jobs::planejaJobs, and InteracaoValidacao routes the planner's refusals, questions and routine
 * text to the validation and the UI. Decisions collect in jobsPlanejados_ until
 * registraJobsPlanejados moves the whole group into the plan as a single write. That also empties
 * the list for the next group. The jobs themselves are touched only when the save applies that
 * write.
 */
#include <iterator>
#include <utility>
#include <vector>

#include "parameters/jobs_gravacao.h"
#include "parameters/plano_gravacao.h"
#include "parameters/validacao_gravacao.h"
#include "platform/ui/application.h"

namespace korva::parameters {

namespace {

// The jobs' questions and refusals go through the save validation's messages and the editor.
class InteracaoValidacao : public jobs::InteracaoJobs {
 public:
  explicit InteracaoValidacao(ValidacaoGravacao& validacao) : validacao_(validacao) {}

  // A planner refusal becomes a warning that focuses the control the planner names.
  [[noreturn]] void recusa(const std::string& aviso, std::string_view foco) override {
    validacao_.recusa(Mensagem::aviso(aviso), foco);
  }
  [[noreturn]] void interrompe() override { validacao_.interrompe(); }
  // Only a Yes answer confirms; any other result of the box counts as no.
  bool confirma(const std::string& pergunta) override {
    return ui::messageDlg(pergunta, ui::MessageIcon::Confirmation, ui::MessageButtons::yesNo()) ==
           ui::ModalResult::Yes;
  }
  std::string textoRotina() override {
    // The routine text comes from the routine control, or from the stored column while that
    // control is absent.
    return validacao_.textoControle(jobs::kControleRotina, "ROTINA_BLOQUEIO_INADIMPLENCIA");
  }

 private:
  ValidacaoGravacao& validacao_;
};

}  // namespace

void ValidacaoGravacao::planejaJob(jobs::Processo processo) {
  InteracaoValidacao interacao(*this);
  // If the planner refuses through the adapter, the call does not return and nothing is appended.
  auto planejado = jobs::planejaJobs(registro, interacao, {processo});
  jobsPlanejados_.insert(jobsPlanejados_.end(), std::make_move_iterator(planejado.begin()),
                         std::make_move_iterator(planejado.end()));
}

void ValidacaoGravacao::registraJobsPlanejados() {
  // One write for the group: its apply reads every decision's state again before the first
  // job is touched.
  plano.registraNoRegistro([&registro = registro, planejados = std::exchange(jobsPlanejados_, {})](
                               PlanoGravacao::Aplicacao& aplicacao) {
    jobs::aplicacaoJobs(registro, planejados,
                        [&aplicacao](std::vector<jobs::ValorAnterior> anteriores) {
                          // Each earlier value the apply reports is passed to aplicacao.anota,
                          // column by column.
                          for (const auto& a : anteriores) aplicacao.anota(a.coluna, a.valor);
                        })(aplicacao.conexao());
  });
}

void ValidacaoGravacao::passoJobLembrete() {
  planejaJob(jobs::Processo::Lembrete);
}
void ValidacaoGravacao::passoJobCancelamentoPedido() {
  planejaJob(jobs::Processo::CancelamentoPedido);
}
void ValidacaoGravacao::passoJobPontualidade() {
  planejaJob(jobs::Processo::Pontualidade);
}
void ValidacaoGravacao::passoJobInatividade() {
  planejaJob(jobs::Processo::Inatividade);
}
void ValidacaoGravacao::passoJobInadimplencia() {
  planejaJob(jobs::Processo::Inadimplencia);
}
void ValidacaoGravacao::passoJobMaiorAcumulo() {
  planejaJob(jobs::Processo::MaiorAcumulo);
}
void ValidacaoGravacao::passoJobMaiorExposicao() {
  planejaJob(jobs::Processo::MaiorExposicao);
}

}  // namespace korva::parameters
