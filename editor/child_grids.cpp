/*
 * Three ways to edit a child table over a ChildDataset. ChildGrid adds rows picked in the search
 * dialog, or marks rows of another table, and deletes the current row. DetailDialogGrid edits
 * through a detail dialog, and InPlaceGrid posts edits typed into the grid. ChildGrid and
 * DetailDialogGrid reopen the dataset after each change, so the grid shows what is stored.
 * Refusals are thrown as Abort, like garanteRegistro does.
 */
#include "editor/child_grids.h"

#include "editor/write_point.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/keys.h"

namespace korva::editor {

namespace {

bool editando(const db::Dataset& dataset) {
  // An unposted row is one in Edit or Insert state.
  return dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert;
}

// A child row refers to the record: a refused save of a new record ends the action silently
// (the save showed its message).
void garanteRegistro(const GaranteRegistro& garante, const db::Dataset& filho) {
  // An empty GaranteRegistro means no check, and the action goes on.
  if (garante && !garante(filho)) throw Abort();
}

}  // namespace

// ---- pick-and-store list --------------------------------------------------------------------

GradeEscolha ListaUsuarios(ChildDataset& dataset) {
  // By default the candidates are employees that have a user name.
  return ListaUsuarios(dataset,
                       {.sql = {"SELECT F.USERNAME \"Usuário\"", "  FROM KORVA_RH.FUNCIONARIO F",
                                " WHERE F.USERNAME IS NOT NULL"},
                        .coluna = "F.USERNAME"});
}

GradeEscolha ListaUsuarios(ChildDataset& dataset, CandidatosUsuarios candidatos) {
  GradeEscolha grade;
  grade.adiciona.sql = std::move(candidatos.sql);
  // These lines start with AND, so the candidate statement must end inside a WHERE clause. The
  // default gives "… WHERE F.USERNAME IS NOT NULL AND NOT EXISTS (…)", which leaves out users
  // already stored for the record's company.
  for (std::string linha :
       {"   AND NOT EXISTS (SELECT 1 FROM " + dataset.table().updateTable + " X",
        "                    WHERE X.USUARIO = " + candidatos.coluna,
        std::string("                      AND X.CODIGO_EMPRESA = :CODIGO_EMPRESA)")}) {
    grade.adiciona.sql.push_back(std::move(linha));
  }
  // The dataset is captured by reference, so the returned GradeEscolha must not outlive it; the
  // company is read each time the search runs.
  grade.adiciona.valores = [&dataset] {
    return db::BoundValues{{"CODIGO_EMPRESA", dataset.empresa()}};
  };
  return grade;
}

ChildGrid::ChildGrid(ChildDataset& dataset, ui::Component& janela, GradeEscolha grade,
                     GaranteRegistro garante)
    : dataset_(dataset), janela_(janela), grade_(std::move(grade)), garante_(std::move(garante)) {}

ChildGrid& ChildGrid::botoes(ui::Control& adiciona, ui::Control& exclui) {
  // The buttons are stored for atalhos, so botoes must come first; without them atalhos wires
  // nothing.
  botaoAdiciona_ = &adiciona;
  botaoExclui_ = &exclui;
  adiciona.onClick = [this](ui::Component&) { Adiciona(); };
  exclui.onClick = [this](ui::Component&) { Exclui(); };
  return *this;
}

ChildGrid& ChildGrid::atalhos(ui::MenuItem* adiciona, ui::MenuItem* exclui) {
  if (adiciona && botaoAdiciona_) AtalhoDoBotao(*adiciona, *botaoAdiciona_, [this] { Adiciona(); });
  if (exclui && botaoExclui_) AtalhoDoBotao(*exclui, *botaoExclui_, [this] { Exclui(); });
  return *this;
}

void ChildGrid::Adiciona() {
  const AdicaoEscolhida& adicao = grade_.adiciona;
  if (!framework::F_PesquisaGlobalXE) throw Error("O diálogo de pesquisa não está disponível.");
  std::string sql;
  // Each line is joined with a newline into one statement.
  for (const auto& linha : adicao.sql) sql += linha + "\n";
  // The lookup runs before anything is written: no write transaction stays open across it.
  const Value escolhido = framework::F_PesquisaGlobalXE->Open(
      sql, adicao.resultField, adicao.defaultField, adicao.defaultOperator, framework::pgWordSearch,
      {}, adicao.valores ? adicao.valores() : db::BoundValues{});
  // A Null choice ends the action with no change.
  if (escolhido.isNull()) return;
  if (adicao.confere && !adicao.confere(escolhido)) throw Abort();

  // In marking mode no row is inserted; the chosen key is updated in the other table instead.
  if (adicao.marca) {
    marca(escolhido, adicao.marca->ligado);
    return;
  }
  // The duplicate check runs only when a message is given, and ignores case.
  if (!adicao.jaListado.empty() &&
      dataset_.locate(adicao.coluna, escolhido, {.caseInsensitive = true})) {
    ui::showMessage(adicao.jaListado);
    return;
  }
  // The record is stored and the write is checked before any transaction opens.
  garanteRegistro(garante_, dataset_);
  VerificaEscrita(janela_);
  std::optional<db::Transaction> transacao;
  if (adicao.emTransacao) transacao.emplace(dataset_.connection());
  try {
    dataset_.insert();
    dataset_.fieldByName(adicao.coluna).setValue(escolhido);
    // preenche and verifica run on the inserted row before it is posted; a failed check throws and
    // falls into the cleanup below.
    if (adicao.preenche) adicao.preenche(dataset_, escolhido);
    if (adicao.verifica && !adicao.verifica(dataset_)) throw Abort();
    dataset_.post();
    if (transacao) transacao->commit();
  } catch (...) {
    // Nothing half-made stays in the list: the row and any change not written go.
    if (transacao) transacao->rollback();
    // The unposted row is cancelled and cached changes are dropped, so the dataset holds only what
    // is stored.
    if (editando(dataset_)) dataset_.cancel();
    if (dataset_.cachedUpdates()) dataset_.cancelUpdates();
    if (adicao.emTransacao) {
      // The grid shows what is stored again; the write's error is the one to show.
      try {
        // The reopen runs only when a transaction was used; its own error is swallowed so the
        // first error is the one thrown.
        dataset_.reabre();
      } catch (...) {
      }
    }
    throw;
  }
  dataset_.reabre();
}

void ChildGrid::Exclui() {
  const Exclusao& exclusao = grade_.exclui;
  if (!dataset_.active() || dataset_.isEmpty()) return;
  // When marking, the key comes from the marking column's key; otherwise it is the first key
  // column of the current row.
  const Value chave = grade_.adiciona.marca
                          ? dataset_.fieldByName(grade_.adiciona.marca->colunaChave).value()
                          : dataset_.chaveAtual();
  if (chave.isNull()) return;
  // The check runs before the question, so a refused row never asks the user.
  if (exclusao.verifica && !exclusao.verifica(dataset_)) throw Abort();
  if (!exclusao.pergunta.empty() &&
      ui::messageDlg(exclusao.pergunta, exclusao.icone, ui::MessageButtons::yesNo()) !=
          ui::ModalResult::Yes) {
    throw Abort();
  }
  if (grade_.adiciona.marca) {
    // Instead of deleting, the row is marked with the off value.
    marca(chave, grade_.adiciona.marca->desligado);
    return;
  }
  VerificaEscrita(janela_);
  try {
    // For a writable table the delete hook applies and commits the change at once.
    dataset_.remove();
  } catch (...) {
    // On failure, cached changes are dropped and the dataset is reopened to show the stored rows
    // again.
    if (dataset_.cachedUpdates()) dataset_.cancelUpdates();
    dataset_.reabre();
    throw;
  }
  dataset_.reabre();
}

void ChildGrid::marca(const Value& chave, const Value& valor) {
  const MarcaOutraTabela& m = *grade_.adiciona.marca;
  VerificaEscrita(janela_);
  {
    db::Query update(dataset_.connection());
    // Table and column names are pasted into the text, while the value and the key are bound as
    // parameters: with tabela T, colunaMarca M and colunaChave K it reads "UPDATE T SET M = :VALOR
    // WHERE K = :CHAVE".
    update.setSql("UPDATE " + m.tabela + " SET " + m.colunaMarca + " = :VALOR WHERE " +
                  m.colunaChave + " = :CHAVE");
    update.paramByName("VALOR").setValue(valor);
    update.paramByName("CHAVE").setValue(chave);
    // The query and the transaction end with this block, before the reopen.
    db::Transaction transacao(dataset_.connection());
    update.exec();
    transacao.commit();
  }
  dataset_.reabre();
}

// ---- detail dialog --------------------------------------------------------------------------

DetailDialogGrid::DetailDialogGrid(ChildDataset& dataset, framework::TCF_DetailGridXE& dialog,
                                   GaranteRegistro garante, Exclusao exclusao)
    : dataset_(dataset),
      dialogo_(&dialog),
      garante_(std::move(garante)),
      exclusao_(std::move(exclusao)) {}

DetailDialogGrid::DetailDialogGrid(ChildDataset& dataset, FabricaDialogo fabrica,
                                   GaranteRegistro garante, Exclusao exclusao)
    : dataset_(dataset),
      dialogo_(std::move(fabrica)),
      garante_(std::move(garante)),
      exclusao_(std::move(exclusao)) {}

template <class Operation>
void DetailDialogGrid::comDialogo(Operation operation) {
  std::unique_ptr<framework::TCF_DetailGridXE> proprio;
  framework::TCF_DetailGridXE* dialogo = nullptr;
  // A fixed dialog is used as it is; a factory makes a new dialog for each operation, owned here
  // and destroyed when the call returns.
  if (auto* fixo = std::get_if<framework::TCF_DetailGridXE*>(&dialogo_)) {
    dialogo = *fixo;
  } else {
    proprio = std::get<FabricaDialogo>(dialogo_)();
    dialogo = proprio.get();
  }
  try {
    operation(*dialogo);
  } catch (...) {
    // The dataset is reopened on failure too, and an error of that reopen is dropped.
    try {
      dataset_.reabre();
    } catch (...) {
      // The operation's error is the one to show.
    }
    throw;
  }
  dataset_.reabre();
}

void DetailDialogGrid::Adiciona() {
  // The dialog's rows refer to the record: it is stored first, with every check of the save.
  garanteRegistro(garante_, dataset_);
  comDialogo([this](framework::TCF_DetailGridXE& dialogo) { dialogo.NovoRegistro(dataset_); });
}

void DetailDialogGrid::Modifica() {
  // With no current row, nothing is done.
  if (dataset_.chaveAtual().isNull()) return;
  comDialogo([this](framework::TCF_DetailGridXE& dialogo) { dialogo.AlteraRegistro(dataset_); });
}

void DetailDialogGrid::Exclui() {
  if (dataset_.chaveAtual().isNull()) return;
  if (exclusao_.verifica && !exclusao_.verifica(dataset_)) throw Abort();
  comDialogo([this](framework::TCF_DetailGridXE& dialogo) {
    VerificaEscrita(dialogo);
    // With no question, the delete runs as already answered Yes; with the dialog's own question
    // text, the dialog asks; with any other text, the question is asked here and the delete runs
    // as answered.
    if (exclusao_.pergunta.empty()) {
      dialogo.ExcluiRegistro(dataset_, false, static_cast<int>(ui::ModalResult::Yes));
    } else if (exclusao_.pergunta == framework::TCF_DetailGridXE::kPerguntaExcluir) {
      dialogo.ExcluiRegistro(dataset_, true);
    } else {
      if (ui::messageDlg(exclusao_.pergunta, exclusao_.icone, ui::MessageButtons::yesNo()) !=
          ui::ModalResult::Yes) {
        throw Abort();
      }
      dialogo.ExcluiRegistro(dataset_, false, static_cast<int>(ui::ModalResult::Yes));
    }
  });
}

// ---- in-place grid --------------------------------------------------------------------------

InPlaceGrid::InPlaceGrid(ChildDataset& dataset, ui::Control& grade, GaranteRegistro garante)
    : dataset_(dataset), grade_(grade), garante_(std::move(garante)) {
  // Tab or Return posts the row; leaving the grid posts it as well.
  grade_.onKeyDown = [this](ui::Component&, ui::KeyCode& key, ui::ShiftState) {
    if (key == ui::keys::Tab || key == ui::keys::Return) Grava();
  };
  grade_.onExit = [this](ui::Component&) { Grava(); };
}

void InPlaceGrid::Grava() {
  // There is nothing to post unless a row is being edited.
  if (!dataset_.active() || !editando(dataset_)) return;
  garanteRegistro(garante_, dataset_);
  VerificaEscrita(grade_);
  dataset_.post();
}

// ---- pop-up entries -------------------------------------------------------------------------

void AtalhoDoBotao(ui::MenuItem& entrada, ui::Control& botao, std::function<void()> acao) {
  // The button is captured by reference; the entry runs the action only while its button is
  // enabled and visible, so a shortcut does nothing that the screen does not offer.
  entrada.onClick = [&botao, acao = std::move(acao)](ui::Component&) {
    if (botao.enabled() && botao.visible()) acao();
  };
}

}  // namespace korva::editor
