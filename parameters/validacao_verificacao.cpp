#include <exception>
#include <memory>
#include <vector>

#include "parameters/parametros_venda.h"
#include "parameters/validacao_gravacao.h"
#include "platform/core/errors.h"
#include "platform/db/dataset.h"
#include "platform/ui/application.h"

namespace korva::parameters {

namespace {

// Collects what the steps would show; questions are answered Sim so that the step goes on.
class MensagensColetadas : public ui::DialogService {
 public:
  ui::ModalResult showMessage(const ui::MessageRequest& request) override {
    if (request.buttons.has(ui::MessageButton::Yes)) return ui::ModalResult::Yes;
    mensagens.push_back(request.text);
    return request.buttons.has(ui::MessageButton::OK) ? ui::ModalResult::OK
                                                      : ui::ModalResult::Cancel;
  }
  std::vector<std::string> mensagens;
};

// Puts the application's own dialogs back, also when a step throws something unexpected.
class TrocaDialogos {
 public:
  explicit TrocaDialogos(std::shared_ptr<ui::DialogService> coleta)
      : anterior_(ui::Application::instance().sharedDialogs()) {
    ui::Application::instance().installDialogs(std::move(coleta));
  }
  ~TrocaDialogos() { ui::Application::instance().installDialogs(anterior_); }
  TrocaDialogos(const TrocaDialogos&) = delete;
  TrocaDialogos& operator=(const TrocaDialogos&) = delete;

 private:
  std::shared_ptr<ui::DialogService> anterior_;
};

}  // namespace

std::vector<FalhaVerificacao> ValidacaoGravacao::verificaTudo() {
  std::vector<FalhaVerificacao> falhas;
  // A record shown but not being edited is put into edit state for the run and left as it was.
  const bool abriuEdicao = registro.state() == db::DatasetState::Browse;
  if (abriuEdicao) registro.edit();
  std::vector<Value> valores;
  valores.reserve(registro.fields().size());
  for (const auto& campo : registro.fields()) valores.push_back(campo->value());

  auto coleta = std::make_shared<MensagensColetadas>();
  {
    TrocaDialogos troca(coleta);
    for (const Passo& passo : passos()) {
      coleta->mensagens.clear();
      focoVerificado_ = FocoVerificado{};
      std::string mensagem;
      bool recusou = false;
      try {
        (this->*passo.executa)();
      } catch (const Abort&) {
        recusou = true;
        // The last message shown is the refusal's (a warning may come before it).
        if (!coleta->mensagens.empty()) mensagem = coleta->mensagens.back();
      } catch (const std::exception& e) {
        recusou = true;
        mensagem = e.what();
      }
      if (!recusou) continue;
      falhas.push_back(
          {std::string(passo.nome), mensagem.empty() ? std::string(passo.nome) : mensagem,
           focoVerificado_->controle, focoVerificado_->linha, std::string(passo.coluna)});
    }
    focoVerificado_.reset();
  }

  if (abriuEdicao) {
    registro.cancel();
  } else {
    const auto& campos = registro.fields();
    for (std::size_t i = 0; i < campos.size(); ++i) {
      if (campos[i]->value() != valores[i]) campos[i]->setValue(valores[i]);
    }
  }
  return falhas;
}

}  // namespace korva::parameters
