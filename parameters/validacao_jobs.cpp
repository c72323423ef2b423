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

  [[noreturn]] void recusa(const std::string& aviso, std::string_view foco) override {
    validacao_.recusa(Mensagem::aviso(aviso), foco);
  }
  [[noreturn]] void interrompe() override { validacao_.interrompe(); }
  bool confirma(const std::string& pergunta) override {
    return ui::messageDlg(pergunta, ui::MessageIcon::Confirmation, ui::MessageButtons::yesNo()) ==
           ui::ModalResult::Yes;
  }
  std::string textoRotina() override {
    return validacao_.textoControle(jobs::kControleRotina, "ROTINA_BLOQUEIO_INADIMPLENCIA");
  }

 private:
  ValidacaoGravacao& validacao_;
};

void registraJobs(ValidacaoGravacao& validacao, std::initializer_list<jobs::Processo> processos) {
  InteracaoValidacao interacao(validacao);
  auto planejados = jobs::planejaJobs(validacao.registro, interacao, processos);
  // The job numbers the apply writes into the row go back with a failed save.
  validacao.plano.registraNoRegistro(
      [&registro = validacao.registro,
       planejados = std::move(planejados)](PlanoGravacao::Aplicacao& aplicacao) {
        jobs::aplicacaoJobs(registro, planejados,
                            [&aplicacao](std::vector<jobs::ValorAnterior> anteriores) {
                              for (const auto& a : anteriores) aplicacao.anota(a.coluna, a.valor);
                            })(aplicacao.conexao());
      });
}

}  // namespace

void ValidacaoGravacao::registraJobsLembreteCancelamento() {
  registraJobs(*this, {jobs::Processo::Lembrete, jobs::Processo::CancelamentoPedido});
}

void ValidacaoGravacao::registraJobsProcessos() {
  registraJobs(*this, {jobs::Processo::Pontualidade, jobs::Processo::Inatividade,
                       jobs::Processo::Inadimplencia, jobs::Processo::MaiorAcumulo,
                       jobs::Processo::MaiorExposicao});
}

}  // namespace korva::parameters
