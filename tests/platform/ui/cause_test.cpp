// The cause a rule between controls sees: the user's for what a person does, the record's for
// what a data-bound control does because its record was opened, moved, reset or written by
// record-driven code. A single field written keeps the cause of whoever wrote it.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/cause.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/input.h"
#include "ui_fixture.h"

namespace korva::ui::testing {
namespace {

class CauseTest : public DbUiTest {
 protected:
  void SetUp() override {
    DbUiTest::SetUp();
    form = &makeForm("F_Detalhe", "Detalhe");
    ativo = &add<DBCheckBox>(*form, "chkAtivo");
    ativo->setDataSource(source.get());
    ativo->setDataField("ATIVO");
    tipo = &add<DBRadioGroup>(*form, "rgTipo");
    tipo->setItems({"Leitor", "Balança"});
    tipo->setValues({"L", "B"});
    tipo->setDataSource(source.get());
    tipo->setDataField("TIPO");
    form->show();
    ativo->onClick = [this](Component&) { cliqueAtivo = currentCause(); };
    tipo->onChange = [this](Component&) { mudancaTipo = currentCause(); };
  }

  Form* form = nullptr;
  DBCheckBox* ativo = nullptr;
  DBRadioGroup* tipo = nullptr;
  std::optional<Cause> cliqueAtivo;
  std::optional<Cause> mudancaTipo;
};

TEST_F(CauseTest, EachWayABoundControlChangesReportsWhoCausedIt) {
  auto usuario = [](const std::function<void()>& acao) {
    ASSERT_TRUE(Application::instance().runUserAction(acao));
  };
  struct Caso {
    const char* nome;
    std::function<void()> acao;
    Cause esperada;
  };
  const Caso casos[] = {
      {"the user clicks the box", [&] { ASSERT_TRUE(input::click(*ativo)); }, Cause::User},
      {"a user's action writes the field",
       [&] { usuario([&] { param->fieldByName("ATIVO").setValue(1); }); }, Cause::User},
      {"code with no declared cause writes the field",
       [&] { param->fieldByName("ATIVO").setValue(0); }, Cause::User},
      {"record-driven code writes the field",
       [&] {
         CauseScope peloRegistro(Cause::Record);
         param->fieldByName("ATIVO").setValue(1);
       },
       Cause::Record},
      {"a user's action moves the record", [&] { usuario([&] { param->next(); }); }, Cause::Record},
      {"a user's action resets the record",
       [&] {
         param->edit();
         param->fieldByName("ATIVO").setValue(1);
         usuario([&] { param->cancel(); });
       },
       Cause::Record},
      {"the dataset is opened again",
       [&] {
         param->close();
         usuario([&] { param->open(); });
       },
       Cause::Record},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cliqueAtivo.reset();
    caso.acao();
    ASSERT_TRUE(cliqueAtivo.has_value()) << "the box did not click";
    EXPECT_EQ(*cliqueAtivo, caso.esperada);
    EXPECT_EQ(currentCause(), Cause::User) << "the cause outlived its scope";
  }
}

TEST_F(CauseTest, ARadioGroupTellsTheUsersChoiceFromTheRecordsAndAUserActionInsideAShow) {
  ASSERT_TRUE(input::choose(*tipo, "Balança"));
  EXPECT_EQ(mudancaTipo, Cause::User);
  mudancaTipo.reset();
  Application::instance().runUserAction([&] { param->next(); });  // Beta: "B", unchanged
  EXPECT_FALSE(mudancaTipo.has_value());
  Application::instance().runUserAction([&] { param->next(); });  // Gama: none
  EXPECT_EQ(mudancaTipo, Cause::Record);

  // What a person does in a window shown by record-driven code is the person's again.
  CauseScope peloRegistro(Cause::Record);
  mudancaTipo.reset();
  ASSERT_TRUE(input::choose(*tipo, "Leitor"));
  EXPECT_EQ(mudancaTipo, Cause::User);
  EXPECT_EQ(currentCause(), Cause::Record);
}

}  // namespace
}  // namespace korva::ui::testing
