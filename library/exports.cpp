/*
 * Sets up and tears down the library and implements its four C exports. A static object runs
 * startUp at load, reading korvavendas.conf beside the library and creating the session, the
 * application component and two global search forms. Its destructor frees the application and the
 * log at unload. LibExit runs shutDown, which releases the forms and the session. Every other
 * export goes through guarded, which does nothing after LibExit or a failed start-up and turns
 * each exception into a log line.
 */
#include "library/exports.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

#include "framework/pesquisa_global.h"
#include "session/connection_settings.h"
#include "session/engine.h"
#include "library/library_state.h"
#include "session/log.h"
#include "library/presentation.h"
#include "session/server_queries.h"
#include "library/windows.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/session.h"

namespace korva::library {

using namespace korva::session;

void startUp(const LibrarySettings& settings) {
  LibraryState& state = libraryState();
  state.settings = settings;
  state.released = false;
  openLog(settings.logFile);
  installPresentation(settings.presentation);
  state.session = std::make_unique<TGlobal_Library>(createEngineDriver(), settings.rolePassword);
  // Global_Library is a raw alias of the owned session; shutDown sets it to null before the
  // unique_ptr frees the object.
  Global_Library = state.session.get();
  state.application = std::make_unique<ui::Component>(nullptr, "Application");
  ui::Component& owner = *state.application;
  // Both search forms get the application component as owner and are also deleted explicitly in
  // shutDown.
  framework::F_PesquisaGlobal7 = new framework::TF_PesquisaGlobal7(&owner);
  framework::F_PesquisaGlobalXE = new framework::TF_PesquisaGlobalXE(&owner);
  formatSettings().shortDateFormat = "dd/mm/yyyy";
  logInfo("Biblioteca carregada.");
}

void shutDown() {
  LibraryState& state = libraryState();
  // std::exchange sets each global to null before its form is deleted. The forms are deleted in
  // the reverse order of their creation.
  delete std::exchange(framework::F_PesquisaGlobalXE, nullptr);
  delete std::exchange(framework::F_PesquisaGlobal7, nullptr);
  // The UI's session connection is withdrawn before the session that owns it is destroyed.
  ui::publishSessionConnection(nullptr);
  Global_Library = nullptr;
  state.session.reset();
  uninstallPresentation();
  state.released = true;
  logInfo("Biblioteca liberada.");
}

namespace {

// Runs an export's work so that nothing crosses the boundary: after LibExit it does nothing;
// a failure is logged and shown to the user as an error box.
template <class Work>
void guarded(const char* exportName, Work&& work) {
  LibraryState& state = libraryState();
  // A null session also covers a failed start-up, though the log line speaks of LibExit.
  if (state.released || !state.session) {
    logError(std::string(exportName) + " chamada depois de LibExit: ignorada.");
    return;
  }
  try {
    work(state);
  } catch (const std::exception& error) {
    logError(std::string(exportName) + ": " + error.what());
    try {
      // Showing the error can itself throw; the inner catch keeps that failure inside the library.
      ui::Application::instance().handleException(std::current_exception());
    } catch (...) {
      logError(std::string(exportName) + ": a mensagem de erro não pôde ser mostrada.");
    }
  } catch (...) {
    // Exceptions not derived from std::exception are logged only, with no error box.
    logError(std::string(exportName) + ": falha desconhecida.");
  }
}

void connect(LibraryState& state, const ConnectionSettings& settings) {
  db::Connection& connection = state.session->DBXConnection();
  if (connection.connected()) {
    // New settings on an open session: reconnect with them.
    ui::publishSessionConnection(nullptr);
    connection.close();
  }
  // Opening a missing file would create an empty one; a mistyped server name must fail instead.
  if (settings.serverName != ":memory:" && !std::filesystem::exists(settings.serverName))
    throw DatabaseError("Banco de dados não encontrado: " + settings.serverName);
  connection.setDatabase(settings.serverName);
  connection.setUser(settings.userName);
  connection.setPassword(settings.password);
  connection.setSetting("DEFAULT COMPANY", settings.defaultCompany);
  connection.open();
  // Published only after open succeeds; a failed open throws and leaves nothing published.
  ui::publishSessionConnection(&connection);
  logInfo("Conectado a '" + settings.serverName + "' como '" + settings.userName + "'.");
}

}  // namespace

}  // namespace korva::library

using namespace korva;
using namespace korva::library;

namespace {

// The start-up block: runs once when the library is loaded.
struct StartUpBlock {
  StartUpBlock() {
    try {
      const std::string folder = libraryFolder();
      const std::string file = folder.empty()
                                   ? std::string()
                                   : (std::filesystem::path(folder) / "korvavendas.conf").string();
      startUp(LibrarySettings::load(file));
    } catch (const std::exception& error) {
      // Loading must not take the host down; every export then reports the missing session.
      logError(std::string("Inicialização da biblioteca falhou: ") + error.what());
    }
  }
  // Unloading: the windows still open or hidden go with the library's application object.
  ~StartUpBlock() {
    LibraryState& state = libraryState();
    // The window pointer is cleared before the application object frees the windows it owns, so
    // the state never points at a freed form.
    state.parametrosVenda = nullptr;
    state.application.reset();
    closeLog();
  }
};
const StartUpBlock startUpBlock;

}  // namespace

KORVA_EXPORT void DBSyncXE(void*, void*, const char* settings) {
  guarded("DBSyncXE", [&](LibraryState& state) {
    ensurePresentationWindow();
    // A null settings pointer is read as empty text.
    const std::string text = cp1252ToUtf8(settings ? settings : "");
    connect(state, parseConnectionSettings(text));
  });
}

KORVA_EXPORT void SetEmpresa(double company) {
  guarded("SetEmpresa", [&](LibraryState& state) {
    db::Query statement(state.session->DBXConnection());
    // The company is bound as a float to :empresa.
    statement.setSql("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
    statement.paramByName("empresa").setAsFloat(company);
    statement.exec();
  });
}

KORVA_EXPORT void Ex_F_ParametrosVenda(void*, bool modal) {
  guarded("Ex_F_ParametrosVenda", [&](LibraryState& state) {
    ui::Form* window = createParametrosVendaWindow(state.application.get());
    state.parametrosVenda = window;
    if (!modal) {
      // Closing only hides it; the application object frees it with the library.
      window->show();
      return;
    }
    // Deletes the modal window on every way out of the lambda: the warning return, an exception or
    // a normal close. It clears parametrosVenda only if that still names this window.
    struct FreeAfterwards {
      LibraryState& state;
      ui::Form* window;
      ~FreeAfterwards() {
        if (state.parametrosVenda == window) state.parametrosVenda = nullptr;
        delete window;
      }
    } freeAfterwards{state, window};
    const DateTime server = DataHoraServidor();
    const DateTime local = ui::now();
    // With the server at 12:00:00 and local at 15:00:00.9, both truncate to whole seconds 10800
    // apart, which is allowed. At 15:00:01 the warning is shown and the window is never opened.
    if (clocksTooFarApart(server, local)) {
      ui::messageDlg("Data/hora do servidor é muito diferente do computador local.",
                     ui::MessageIcon::Warning, ui::MessageButtons::ok());
      return;
    }
    window->showModal();
  });
}

KORVA_EXPORT void LibExit(void) {
  LibraryState& state = libraryState();
  // LibExit does not go through guarded: it has its own check for an earlier release, and a
  // failure is only logged, with no error box.
  if (state.released) {
    logError("LibExit chamada depois de LibExit: ignorada.");
    return;
  }
  try {
    shutDown();
  } catch (const std::exception& error) {
    logError(std::string("LibExit: ") + error.what());
  }
}
