/*
 * Edits one row of the exception-hours child dataset that the form is given: the user plus a start
 * and end hour. The form's data source wraps that dataset, so the CodeField and both HourFields
 * read and write that dataset's current row. The framework's detail-grid form decides when the row
 * is posted.
 */
#include "editor/detalhe_excecoes_horario.h"

namespace korva::editor {

TF_ParametrosVendaDetalheExcecoesHorario::TF_ParametrosVendaDetalheExcecoesHorario(
    ui::Component* owner, ChildDataset& excecoes)
    : framework::TCF_DetailGridXE(owner, "F_ParametrosVendaDetalheExcecoesHorario"),
      DS_ExcecoesUsuarioPedidos(std::make_unique<db::DataSource>(&excecoes)) {
  setClassName("TF_ParametrosVendaDetalheExcecoesHorario");
  setCaption("Detalhe Exceções");
  setMainDataSource(DS_ExcecoesUsuarioPedidos.get());

  // The user search binds the record's company at search time. Its NOT EXISTS has no company
  // condition, so a user with an exception row in any company is left out. A typed name is checked
  // against KORVA_RH.FUNCIONARIO.USERNAME, and an unknown name gets an error box.
  Usuario = std::make_unique<CodeField>(
      *this, *DS_ExcecoesUsuarioPedidos,
      CodeFieldDefinition{
          .caption = "Usuário",
          .codeColumn = "USUARIO",
          .labelName = "lblUsuario",
          .editName = "edtUsuario",
          .buttonName = "btnUsuario",
          .key = CodeKey::UserName,
          // Users of the record's company that have no window of their own in any company.
          .searchSql =
              [] {
                return "SELECT F.USERNAME \"Usuário\"\n"
                       "  FROM KORVA_RH.FUNCIONARIO F\n"
                       " WHERE TRIM(F.USERNAME) IS NOT NULL\n"
                       "   AND F.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                       "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.USUARIO_EXCECAO_HORARIO X\n"
                       "                    WHERE X.USUARIO = F.USERNAME)\n"
                       " ORDER BY F.USERNAME";
              },
          .defaultField = 1,
          .lookupTable = "KORVA_RH.FUNCIONARIO",
          .lookupColumn = "USERNAME",
          .lookupKey = "USERNAME",
          .boundValues =
              [&excecoes] {
                return db::BoundValues{{"CODIGO_EMPRESA", excecoes.empresa()}};
              },
          .emptyCode = EmptyCode::Keep,
          .notFound = Refusal{.message = "Usuário náo encontrado, por favor verifique",
                              .icon = ui::MessageIcon::Error},
      });
  HorarioInicial =
      std::make_unique<HourField>(*this, *DS_ExcecoesUsuarioPedidos,
                                  HourFieldDefinition{.caption = "Hora Inicial",
                                                      .labelName = "lblHorarioInicial",
                                                      .editName = "edtHorarioInicial",
                                                      .hourColumn = "HORARIO_INICIAL"});
  HorarioFinal = std::make_unique<HourField>(*this, *DS_ExcecoesUsuarioPedidos,
                                             HourFieldDefinition{.caption = "Hora Final",
                                                                 .labelName = "lblHorarioFinal",
                                                                 .editName = "edtHorarioFinal",
                                                                 .hourColumn = "HORARIO_FINAL"});
}

// beginDestroy is called first, before the unique_ptr members and the data source are destroyed.
TF_ParametrosVendaDetalheExcecoesHorario::~TF_ParametrosVendaDetalheExcecoesHorario() {
  beginDestroy();
}

// The user edit is set as the first tab field before the base FormShow runs, so that the base sees
// it.
void TF_ParametrosVendaDetalheExcecoesHorario::FormShow(ui::Component& sender) {
  FirstTabField = &Usuario->edit;
  framework::TCF_DetailGridXE::FormShow(sender);
}

}  // namespace korva::editor
