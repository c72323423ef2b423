/*
 * Runs line-based UI test scripts without a display, writing a transcript to a stream. parseScript
 * turns the text into numbered lines, each a bare verb followed by tokens. Impl::run swaps in
 * scripted message, window and folder services whose callbacks read the next script lines
 * themselves, so an open modal window or message box takes lines until it closes. Each verb drives
 * an input helper, checks a component's state, or runs a rolled-back SQL query. The first failure
 * is recorded and written out, and the ScriptStopped throw unwinds everything; open windows are
 * then hidden and the previous services put back.
 */
#include "platform/ui/headless/interpreter.h"

#include <cctype>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/form.h"
#include "platform/ui/grids.h"
#include "platform/ui/headless/folder_dialogs.h"
#include "platform/ui/headless/services.h"
#include "platform/ui/input.h"
#include "platform/ui/menus.h"
#include "platform/ui/property_grid.h"
#include "platform/ui/table_view.h"
#include "platform/ui/utf8.h"

namespace korva::ui::headless {

// ---- parsing ------------------------------------------------------------------------------

std::vector<ScriptLine> parseScript(std::string_view text) {
  std::vector<ScriptLine> lines;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = text.find('\n', start);
    std::string_view raw =
        text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    ++number;
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    // Handles CR LF files: the CR is removed before trimming.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string source = trim(raw);
    // Only a '#' as the first non-blank character makes a comment line; later in a line it is an
    // ordinary character of a token.
    if (source.empty() || source[0] == '#') continue;

    ScriptLine line;
    line.number = number;
    line.source = source;
    std::size_t i = 0;
    std::vector<ScriptToken> tokens;
    while (i < source.size()) {
      if (std::isspace(static_cast<unsigned char>(source[i]))) {
        ++i;
        continue;
      }
      ScriptToken token;
      // The only escapes accepted in a quoted text are \n, \t, \" and \\. Any other escape throws
      // with the line number.
      if (source[i] == '"') {
        token.quoted = true;
        ++i;
        bool closed = false;
        while (i < source.size()) {
          const char c = source[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          if (c != '\\') {
            token.text += c;
            continue;
          }
          // A backslash as the last character leaves closed false, so it is reported as a text
          // with no closing quote.
          if (i >= source.size()) break;
          const char e = source[i++];
          switch (e) {
            case 'n':
              token.text += '\n';
              break;
            case 't':
              token.text += '\t';
              break;
            case '"':
              token.text += '"';
              break;
            case '\\':
              token.text += '\\';
              break;
            default:
              throw ScriptSyntaxError(number, std::string("unknown escape \\") + e + " in a text");
          }
        }
        if (!closed) throw ScriptSyntaxError(number, "text without its closing \"");
      } else {
        // A bare token also ends at a quote, so a"b" gives the bare token a followed by the quoted
        // token b.
        while (i < source.size() && !std::isspace(static_cast<unsigned char>(source[i])) &&
               source[i] != '"') {
          token.text += source[i++];
        }
      }
      tokens.push_back(std::move(token));
    }
    // The verb must be a bare word; even an empty quoted "" in first place is rejected.
    if (tokens.empty() || tokens[0].quoted)
      throw ScriptSyntaxError(number, "a line starts with a command");
    line.verb = tokens[0].text;
    line.args.assign(tokens.begin() + 1, tokens.end());
    lines.push_back(std::move(line));
  }
  return lines;
}

// ---- interpreter --------------------------------------------------------------------------

namespace {

// Thrown to unwind everything once a line failed; not a std::exception, so the toolkit's
// exception handling lets it through.
struct ScriptStopped {};

// The transcript writes texts on one line: line breaks (CR LF, LF or a lone CR) as \n, quotes
// escaped.
std::string quoted(std::string_view text) {
  // A text such as a, CR LF, b, quote becomes "a\nb\"" in the transcript: the CR LF pair collapses
  // into one escaped \n, and quotes and backslashes get backslash escapes.
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n' || c == '\r') {
      out += "\\n";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A line break in a checked text matches CR LF, LF or a lone CR (which message boxes show as a
// line break too).
std::string normalized(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    // CR LF drops its CR, and a lone CR becomes LF, so "x CR LF y" and "x CR y" both normalize to
    // "x LF y".
    out += text[i] == '\r' ? '\n' : text[i];
  }
  return out;
}

bool sameCaption(std::string_view actual, std::string_view expected) {
  const std::string a = normalized(actual);
  const std::string e = normalized(expected);
  // The actual text also matches once stripAccelerators has cleaned it; the expected text is
  // compared as written.
  return a == e || stripAccelerators(a) == e;
}

std::string nameOf(const Component& c) {
  // Unnamed components are reported by class name in messages and in print output.
  return c.name().empty() ? c.className() : c.name();
}

// checked stays empty for components that have no check state; expect checked or unchecked then
// fails the line.
struct ControlState {
  bool enabled = true;
  bool visible = true;
  bool focused = false;
  bool readOnly = false;
  std::optional<bool> checked;
  std::string text;
};

// Menu items, property rows and table columns are matched first and return early, so the generic
// control rules further down never apply to them.
ControlState stateOf(Component& c) {
  ControlState s;
  if (auto* item = dynamic_cast<MenuItem*>(&c)) {
    s.enabled = item->enabled();
    s.visible = item->visible();
    s.checked = item->checked();
    s.text = item->caption();
    return s;
  }
  if (auto* row = dynamic_cast<PropertyRow*>(&c)) {
    DBPropertyGrid* grid = row->grid();
    // A row counts as visible only when it and its grid (if it has one) are both effectively
    // visible.
    s.visible = row->effectivelyVisible() && (!grid || grid->effectivelyVisible());
    s.text = row->caption();
    s.focused = grid && grid->focused() && grid->focusedRow() == row;
    s.enabled = !grid || grid->effectivelyEnabled();
    if (auto* editor = dynamic_cast<EditorRow*>(row)) {
      // A button cell is enabled when its button is; other cells when they can be edited.
      s.enabled =
          s.enabled && (editor->editor().kind == EditorKind::Button ? editor->buttonEnabled(0)
                                                                    : editor->editing());
      // An editor row is read-only when it is marked so or cannot be edited.
      s.readOnly = editor->readOnly() || !editor->editing();
      s.text = editor->displayText();
      if (editor->editor().kind == EditorKind::Check)
        s.checked = editor->editor().isChecked(editor->value());
    }
    return s;
  }
  if (auto* column = dynamic_cast<TableColumn*>(&c)) {
    DBTableView* view = column->view();
    s.visible = column->visible() && (!view || view->effectivelyVisible());
    // A column is enabled only when its view is enabled and both the column and the view allow
    // editing; readOnly is just the opposite.
    s.enabled =
        (!view || view->effectivelyEnabled()) && column->editing() && (!view || view->editing());
    s.readOnly = !s.enabled;
    s.focused = view && view->focused() && view->focusedColumn() == column;
    const int row = view ? view->currentRow() : -1;
    // With no current row (-1) the text is empty.
    s.text = row >= 0 ? column->cellText(row) : std::string();
    if (column->editor().kind == EditorKind::Check) {
      s.checked = column->editor().isChecked(
          rowValue(view ? view->dataSource() : nullptr, row, column->fieldName()));
    }
    return s;
  }
  auto* control = dynamic_cast<Control*>(&c);
  // Components that are not controls report their name as text and keep the default enabled and
  // visible state.
  if (!control) {
    s.text = c.name();
    return s;
  }
  s.enabled = control->effectivelyEnabled();
  // A form is judged by its own visible flag; other controls by effectivelyVisible.
  s.visible = dynamic_cast<Form*>(control) ? control->visible() : control->effectivelyVisible();
  s.focused = control->focused();
  s.readOnly = control->readOnly();
  // The caption is the default text; the type-specific checks below replace it, and when several
  // match, the later one wins.
  s.text = control->caption();
  if (auto* check = dynamic_cast<CheckBox*>(control)) s.checked = check->checked();
  if (auto* radio = dynamic_cast<RadioButton*>(control)) s.checked = radio->checked();
  if (auto* edit = dynamic_cast<Edit*>(control)) s.text = edit->displayText();
  if (auto* group = dynamic_cast<RadioGroup*>(control)) {
    // The chosen item's caption, or empty when itemIndex is -1.
    s.text = group->itemIndex() >= 0 ? group->items()[group->itemIndex()] : std::string();
  }
  if (auto* pages = dynamic_cast<PageControl*>(control)) {
    s.text = pages->activePage() ? pages->activePage()->caption() : std::string();
  }
  if (auto* tabs = dynamic_cast<TabControl*>(control)) {
    s.text = tabs->tabIndex() >= 0 ? tabs->tabs()[tabs->tabIndex()] : std::string();
  }
  if (auto* grid = dynamic_cast<DBGrid*>(control))
    s.text = grid->cellText(grid->currentRow(), grid->selectedIndex());
  if (auto* view = dynamic_cast<DBTableView*>(control)) {
    s.text = view->focusedColumn() && view->currentRow() >= 0
                 ? view->focusedColumn()->cellText(view->currentRow())
                 : std::string();
  }
  if (auto* grid = dynamic_cast<DBPropertyGrid*>(control)) {
    auto* row = dynamic_cast<EditorRow*>(grid->focusedRow());
    s.text = row ? row->displayText() : std::string();
  }
  return s;
}

// The echo of a line never shows a password (the settings of DBSyncXE carry one).
std::string masked(std::string_view source) {
  // The search runs on an upper-case copy, so any case of PASSWORD= matches. The value up to the
  // next quote or the literal two characters backslash-n becomes ****. For example
  // Host=x\nPassword=abc\nUser=y echoes as Host=x\nPassword=****\nUser=y. The copy is upper-cased
  // again each time because the replacement changes lengths.
  std::string out(source);
  const std::string key = "PASSWORD=";
  auto upper = [&out] {
    std::string u = out;
    for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  };
  std::size_t pos = 0;
  while ((pos = upper().find(key, pos)) != std::string::npos) {
    const std::size_t start = pos + key.size();
    std::size_t end = start;
    while (end < out.size() && out[end] != '"' &&
           !(out[end] == '\\' && end + 1 < out.size() && out[end + 1] == 'n')) {
      ++end;
    }
    out.replace(start, end - start, "****");
    // Searching again after the stars keeps the same match from being found twice.
    pos = start + 4;
  }
  return out;
}

// A control that shows its text as a password: what is typed into it or expected of it is
// never written out.
bool isSecret(const Component* c) {
  const auto* edit = dynamic_cast<const Edit*>(c);
  // A passwordChar of 0 means the text is shown plainly.
  return edit && edit->passwordChar() != 0;
}

std::string stars(std::string_view text) {
  // One star for each character as utf8::length counts them, so the length is visible but not the
  // content.
  return std::string(utf8::length(text), '*');
}

bool startsWithQueryKeyword(std::string_view sql) {
  std::size_t i = 0;
  while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(')) ++i;
  std::string word;
  while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]))) {
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
    ++i;
  }
  return word == "SELECT" || word == "WITH";
}

}  // namespace

class ScriptInterpreter::Impl {
 public:
  explicit Impl(std::ostream& out) : out_(out) {}

  std::ostream& out_;
  Exports exports_;
  ConnectionProvider provider_;
  bool echo_ = false;

  // next_ is shared by the main loop and the service callbacks, so nested modal loops and message
  // boxes take lines in script order.
  std::vector<ScriptLine> lines_;
  std::size_t next_ = 0;
  // Once set, the callbacks answer windows and boxes without taking further lines.
  bool stopped_ = false;
  ScriptResult result_;
  // The number of the last line taken, used when the script ends while a dialog or window still
  // waits for lines.
  int lastLine_ = 0;

  ScriptResult run(std::string_view script);

 private:
  // Never returns: it always throws ScriptStopped.
  [[noreturn]] void fail(int line, const std::string& reason);
  [[noreturn]] void fail(const ScriptLine& line, const std::string& reason) {
    fail(line.number, reason);
  }

  const ScriptLine& take() {
    const ScriptLine& line = lines_[next_++];
    lastLine_ = line.number;
    // The echo goes through echoOf, so passwords and secret texts are masked in the transcript.
    if (echo_) out_ << "> " << line.number << ": " << echoOf(line) << '\n';
    return line;
  }
  std::string echoOf(const ScriptLine& line);
  // The component a line names, or nullptr with the reason.
  Component* find(const ScriptLine& line, std::size_t index, std::string& reason);
  std::optional<std::string> answerFolder(const FolderRequest& request);
  ModalResult answerMessage(const MessageRequest& request);
  bool modalStep(Form& form);
  void execute(const ScriptLine& line);

  // Helpers for lines.
  void requireArgs(const ScriptLine& line, std::size_t count, const char* usage);
  const std::string& text(const ScriptLine& line, std::size_t index);
  Form& front(const ScriptLine& line);
  Component& target(const ScriptLine& line, std::size_t index = 0);
  Control& control(const ScriptLine& line, std::size_t index = 0);
  void act(const ScriptLine& line, const std::function<bool()>& action);
  void check(const ScriptLine& line, bool ok, const std::string& reason);

  void doCall(const ScriptLine& line);
  void doExpect(const ScriptLine& line);
  void doSql(const ScriptLine& line, bool expect);
  // `remember-sql` and `expect-sql-unchanged`: a query's whole result, kept and compared.
  void doRememberSql(const ScriptLine& line, bool compare);
  struct QueryResult {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
  };
  // A failing query fails the line, unless `failure` is given: then it receives the message.
  QueryResult runQuery(const ScriptLine& line, const std::string& sql,
                       std::string* failure = nullptr);
  void doSqlError(const ScriptLine& line);
  // `wait-sql`: polls a query until it gives the value, for scripts of several workstations.
  void doWaitSql(const ScriptLine& line);
  std::map<std::string, QueryResult> remembered_;
  void doPrint(const ScriptLine& line);
  db::Connection& connection(const ScriptLine& line);
  void closeOpenWindows();
};

void ScriptInterpreter::Impl::fail(int line, const std::string& reason) {
  // Only the first failure is recorded and printed; a later fail during unwinding just throws
  // again.
  if (!stopped_) {
    stopped_ = true;
    result_ = {false, line, reason};
    out_ << "line " << line << ": FAILED: " << reason << '\n';
  }
  throw ScriptStopped{};
}

ScriptResult ScriptInterpreter::Impl::run(std::string_view script) {
  // Per-run state is reset so one Impl can run several scripts; remembered_ is not cleared, so
  // remember-sql results carry over between runs.
  next_ = 0;
  stopped_ = false;
  result_ = {};
  lastLine_ = 0;
  try {
    lines_ = parseScript(script);
  } catch (const ScriptSyntaxError& e) {
    out_ << "line " << e.line() << ": FAILED: " << e.what() << '\n';
    return {false, e.line(), e.what()};
  }

  auto& app = Application::instance();
  // Message boxes are answered by answerMessage, each step of a modal loop by modalStep, and
  // folder dialogs by answerFolder.
  auto dialogs = std::make_shared<ScriptedDialogs>(
      [this](const MessageRequest& r) { return answerMessage(r); });
  auto windows = std::make_shared<ScriptedWindows>([this](Form& f) { return modalStep(f); });
  windows->onShown = [this](Form& f) {
    out_ << "window opened " << quoted(f.caption()) << " (" << f.className()
         << (f.isModal() ? ", modal" : "") << ")\n";
  };
  windows->onHidden = [this](Form& f) { out_ << "window closed " << quoted(f.caption()) << '\n'; };
  auto folders =
      std::make_shared<ScriptedFolders>([this](const FolderRequest& r) { return answerFolder(r); });
  // The previous services are kept; Restore's destructor puts them back on every exit from run,
  // including an exception that propagates.
  const auto savedDialogs = app.sharedDialogs();
  const auto savedWindows = app.sharedWindows();
  const auto savedFolders = sharedFolderDialogs();
  app.installDialogs(dialogs);
  app.installWindows(windows);
  installFolderDialogs(folders);
  struct Restore {
    std::shared_ptr<DialogService> d;
    std::shared_ptr<WindowService> w;
    std::shared_ptr<FolderDialogService> f;
    ~Restore() {
      Application::instance().installDialogs(d);
      Application::instance().installWindows(w);
      installFolderDialogs(f);
    }
  } restore{savedDialogs, savedWindows, savedFolders};

  try {
    // After each top-level line, processReleased frees forms that release() scheduled during it.
    while (next_ < lines_.size() && !stopped_) {
      execute(take());
      app.processReleased();
    }
  } catch (const ScriptStopped&) {
  }
  // Windows are closed even after a run that succeeded.
  closeOpenWindows();
  app.processReleased();
  if (result_.ok) out_ << "ok\n";
  return result_;
}

void ScriptInterpreter::Impl::closeOpenWindows() {
  // Without saving: the windows are hidden, no close query runs.
  auto& app = Application::instance();
  while (Form* f = app.activeForm()) f->hide();
}

ModalResult ScriptInterpreter::Impl::answerMessage(const MessageRequest& request) {
  out_ << "message " << iconName(request.icon);
  if (request.kind == MessageKind::Box) out_ << ' ' << quoted(request.title);
  out_ << ' ' << quoted(request.text) << '\n';
  // After a failure, a box opened during unwinding is answered without taking lines: Cancel if
  // offered, else No, else OK.
  if (stopped_) {
    if (request.buttons.has(MessageButton::Cancel)) return ModalResult::Cancel;
    if (request.buttons.has(MessageButton::No)) return ModalResult::No;
    return ModalResult::OK;
  }
  // Any number of expect-message lines may check the text while the box stays open; answer closes
  // it, and any other verb fails. For example: expect-message "Saved", then answer OK.
  for (;;) {
    if (next_ >= lines_.size()) {
      fail(lastLine_, "the script ended while a message box is open: " + quoted(request.text));
    }
    const ScriptLine& line = take();
    if (line.verb == "expect-message") {
      requireArgs(line, 1, "expect-message \"<text>\"");
      if (normalized(request.text) != normalized(text(line, 0))) {
        fail(line, "expected the message " + quoted(text(line, 0)) + " but the message box says " +
                       quoted(request.text));
      }
      continue;
    }
    if (line.verb == "answer") {
      requireArgs(line, 1, "answer <OK|Sim|Não|Cancelar>");
      const auto button = buttonFromCaption(line.args[0].text);
      // An unknown caption, or a button the box lacks, fails and lists the offered buttons in
      // kButtonOrder order.
      if (!button || !request.buttons.has(*button)) {
        std::string offered;
        for (MessageButton b : kButtonOrder) {
          if (request.buttons.has(b))
            offered += (offered.empty() ? "" : ", ") + std::string(buttonCaption(b));
        }
        fail(line,
             "the message box has no button " + line.args[0].text + " (it has " + offered + ")");
      }
      out_ << "answer " << buttonCaption(*button) << '\n';
      return resultOf(*button);
    }
    fail(line,
         "a message box is open (" + quoted(request.text) + "): expected expect-message or answer");
  }
}

std::optional<std::string> ScriptInterpreter::Impl::answerFolder(const FolderRequest& request) {
  out_ << "folder dialog " << quoted(request.start) << '\n';
  if (stopped_) return std::nullopt;
  if (next_ >= lines_.size()) {
    fail(lastLine_, "the script ended while a folder dialog is open");
  }
  const ScriptLine& line = take();
  // Exactly one line is taken: answer-folder returns its folder, and answer Cancelar returns
  // nullopt as a cancelled dialog.
  if (line.verb == "answer-folder") {
    requireArgs(line, 1, "answer-folder \"<folder>\"");
    const std::string& folder = text(line, 0);
    out_ << "answer-folder " << quoted(folder) << '\n';
    return folder;
  }
  if (line.verb == "answer") {
    requireArgs(line, 1, "answer Cancelar");
    const auto button = buttonFromCaption(line.args[0].text);
    // An unknown caption gives an empty optional, which also differs from Cancel and fails.
    if (button != MessageButton::Cancel)
      fail(line, "a folder dialog is open: its answers are answer-folder or answer Cancelar");
    out_ << "answer Cancelar\n";
    return std::nullopt;
  }
  fail(line, "a folder dialog is open (" + quoted(request.start) +
                 "): expected answer-folder or answer Cancelar");
}

// Runs one script line per step of a modal loop. It returns false after a failure so the loop can
// stop. Reaching the end of the script while the form is open fails at the last line taken.
bool ScriptInterpreter::Impl::modalStep(Form& form) {
  if (stopped_) return false;
  if (next_ >= lines_.size()) {
    fail(lastLine_, "the script ended while the window " + quoted(form.caption()) + " is open");
  }
  execute(take());
  return true;
}

void ScriptInterpreter::Impl::requireArgs(const ScriptLine& line, std::size_t count,
                                          const char* usage) {
  // The count must match exactly; extra arguments fail too.
  if (line.args.size() != count) fail(line, std::string("usage: ") + usage);
}

const std::string& ScriptInterpreter::Impl::text(const ScriptLine& line, std::size_t index) {
  // The index in the message is 1-based: argument 0 is reported as argument 1.
  if (index >= line.args.size() || !line.args[index].quoted) {
    fail(line, "a text in double quotes is expected as argument " + std::to_string(index + 1));
  }
  return line.args[index].text;
}

Form& ScriptInterpreter::Impl::front(const ScriptLine& line) {
  Form* f = Application::instance().activeForm();
  if (!f) fail(line, "no window is open");
  return *f;
}

Component* ScriptInterpreter::Impl::find(const ScriptLine& line, std::size_t index,
                                         std::string& reason) {
  // Control names must be bare tokens; a quoted name is refused.
  if (index >= line.args.size() || line.args[index].quoted) {
    reason = "a control name is expected";
    return nullptr;
  }
  const std::string& name = line.args[index].text;
  Form* form = Application::instance().activeForm();
  if (!form) {
    reason = "no window is open";
    return nullptr;
  }
  // A lone "@" is an ordinary name. Controls are searched in tab order, and the first data-aware
  // control or property-grid editor row bound to that field (not case sensitive) wins, as long as
  // it uses the form's main data source, or any source when none is set. @price finds a control
  // bound to PRICE.
  if (name.size() > 1 && name[0] == '@') {
    const std::string column = name.substr(1);
    db::DataSource* main = form->mainDataSource();
    auto matches = [&](db::DataSource* source, const std::string& field) {
      return source && sameText(field, column) && (!main || source == main);
    };
    for (Control* c : form->allControlsInTabOrder()) {
      if (auto* aware = dynamic_cast<DataAware*>(c);
          aware && matches(aware->dataSource(), aware->dataField())) {
        return c;
      }
      if (auto* grid = dynamic_cast<DBPropertyGrid*>(c)) {
        for (PropertyRow* row : grid->allRows()) {
          auto* editor = dynamic_cast<EditorRow*>(row);
          if (editor && matches(grid->dataSource(), editor->fieldName())) return editor;
        }
      }
    }
    reason =
        "no control of the window " + quoted(form->caption()) + " is bound to the column " + column;
    return nullptr;
  }
  // The form itself matches by name, then any component under it through findComponentDeep.
  if (sameText(form->name(), name)) return form;
  if (Component* c = form->findComponentDeep(name)) return c;
  reason = "unknown control " + name + " on the window " + quoted(form->caption());
  return nullptr;
}

Component& ScriptInterpreter::Impl::target(const ScriptLine& line, std::size_t index) {
  std::string reason;
  Component* c = find(line, index, reason);
  if (!c) fail(line, reason);
  return *c;
}

std::string ScriptInterpreter::Impl::echoOf(const ScriptLine& line) {
  // "type <secret> "...", "expect <secret> text "..."": the text is shown as stars.
  const bool typed = line.verb == "type" && line.args.size() == 2;
  const bool expected =
      line.verb == "expect" && line.args.size() == 3 && line.args[1].text == "text";
  if (typed || expected) {
    std::string reason;
    // A failed lookup here gives nullptr, and dynamic_cast of nullptr gives nullptr, so an unknown
    // control just echoes the masked source.
    if (isSecret(find(line, 0, reason))) {
      std::string out = line.verb + ' ' + line.args[0].text;
      if (expected) out += " text";
      // For example type Pwd "abc" echoes as type Pwd "***".
      return out + ' ' + quoted(stars(line.args.back().text));
    }
  }
  return masked(line.source);
}

Control& ScriptInterpreter::Impl::control(const ScriptLine& line, std::size_t index) {
  Component& c = target(line, index);
  auto* control = dynamic_cast<Control*>(&c);
  if (!control) fail(line, nameOf(c) + " is not a control");
  return *control;
}

// The action's bool result is ignored; only ActionRefused becomes a line failure, and other
// exceptions propagate.
void ScriptInterpreter::Impl::act(const ScriptLine& line, const std::function<bool()>& action) {
  try {
    action();
  } catch (const ActionRefused& e) {
    fail(line, e.what());
  }
}

void ScriptInterpreter::Impl::check(const ScriptLine& line, bool ok, const std::string& reason) {
  if (!ok) fail(line, reason);
}

void ScriptInterpreter::Impl::execute(const ScriptLine& line) {
  const std::string& verb = line.verb;
  if (verb == "call") return doCall(line);
  if (verb == "type") {
    requireArgs(line, 2, "type <control> \"<text>\"");
    Component& c = target(line, 0);
    const std::string& t = text(line, 1);
    return act(line, [&] { return input::type(c, t); });
  }
  if (verb == "leave") {
    requireArgs(line, 1, "leave <control>");
    Control& c = control(line);
    return act(line, [&] { return input::leave(c); });
  }
  if (verb == "click") {
    requireArgs(line, 1, "click <control>");
    Component& c = target(line);
    return act(line, [&] { return input::click(c); });
  }
  if (verb == "key") {
    requireArgs(line, 2, "key <control> <F3|Enter|Esc|...>");
    Component& c = target(line, 0);
    const auto key = parseShortCut(line.args[1].text);
    if (!key) fail(line, "unknown key " + line.args[1].text);
    return act(line, [&] { return input::key(c, *key); });
  }
  if (verb == "choose") {
    requireArgs(line, 2, "choose <control> \"<item caption>\"");
    Component& c = target(line, 0);
    const std::string& item = text(line, 1);
    return act(line, [&] { return input::choose(c, item); });
  }
  if (verb == "page") {
    requireArgs(line, 2, "page <page control> \"<tab caption>\"");
    Control& c = control(line, 0);
    const std::string& caption = text(line, 1);
    return act(line, [&] { return input::page(c, caption); });
  }
  if (verb == "row") {
    requireArgs(line, 2, "row <grid> <n>");
    Control& c = control(line, 0);
    const auto n = parseNumber(line.args[1].text);
    // The row must be a whole number from 1; it is passed on 0-based, so row Grid 3 selects index
    // 2.
    if (!n || *n < 1 || *n != static_cast<int>(*n)) fail(line, "a row number from 1 is expected");
    return act(line, [&] { return input::row(c, static_cast<int>(*n) - 1); });
  }
  if (verb == "title") {
    requireArgs(line, 2, "title <grid> \"<column>\"");
    Control& c = control(line, 0);
    const std::string& column = text(line, 1);
    return act(line, [&] { return input::title(c, column); });
  }
  if (verb == "dblclick") {
    requireArgs(line, 1, "dblclick <control>");
    Control& c = control(line);
    return act(line, [&] { return input::doubleClick(c); });
  }
  if (verb == "close") {
    requireArgs(line, 0, "close");
    Form& f = front(line);
    return act(line, [&] { return input::close(f); });
  }
  // Reaching here means no dialog callback is waiting for lines, because those take the answer
  // lines themselves.
  if (verb == "answer" || verb == "expect-message") fail(line, "no message box is open");
  if (verb == "answer-folder") fail(line, "no folder dialog is open");
  if (verb == "expect-no-message") {
    requireArgs(line, 0, "expect-no-message");
    return;  // a box that had opened would have taken this line
  }
  if (verb == "expect-window") {
    requireArgs(line, 1, "expect-window \"<caption>\"");
    Form& f = front(line);
    const std::string& caption = text(line, 0);
    // Only line breaks are normalized; unlike expect text, accelerators are not stripped.
    return check(
        line, normalized(f.caption()) == normalized(caption),
        "expected the window " + quoted(caption) + " in front but it is " + quoted(f.caption()));
  }
  if (verb == "expect") return doExpect(line);
  if (verb == "expect-sql") return doSql(line, true);
  if (verb == "sql") return doSql(line, false);
  if (verb == "expect-sql-error") return doSqlError(line);
  if (verb == "wait-sql") return doWaitSql(line);
  if (verb == "remember-sql") return doRememberSql(line, false);
  if (verb == "expect-sql-unchanged") return doRememberSql(line, true);
  if (verb == "print") return doPrint(line);
  fail(line, "unknown command " + verb);
}

void ScriptInterpreter::Impl::doCall(const ScriptLine& line) {
  // Each export checks its arguments and its availability before anything runs, and the call is
  // built as a closure so one try block covers all four.
  if (line.args.empty() || line.args[0].quoted) fail(line, "usage: call <export> [arguments]");
  const std::string& name = line.args[0].text;
  std::function<void()> call;
  if (name == "DBSyncXE") {
    requireArgs(line, 2, "call DBSyncXE \"<settings>\"");
    const std::string settings = text(line, 1);
    if (!exports_.DBSyncXE) fail(line, "the export DBSyncXE is not available");
    call = [this, settings] { exports_.DBSyncXE(settings); };
  } else if (name == "SetEmpresa") {
    requireArgs(line, 2, "call SetEmpresa <number>");
    const auto company = parseNumber(line.args[1].text);
    if (!company) fail(line, "a company number is expected");
    if (!exports_.SetEmpresa) fail(line, "the export SetEmpresa is not available");
    call = [this, c = *company] { exports_.SetEmpresa(c); };
  } else if (name == "Ex_F_ParametrosVenda") {
    requireArgs(line, 2, "call Ex_F_ParametrosVenda modal|nonmodal");
    const std::string& mode = line.args[1].text;
    if (mode != "modal" && mode != "nonmodal") fail(line, "modal or nonmodal is expected");
    if (!exports_.Ex_F_ParametrosVenda)
      fail(line, "the export Ex_F_ParametrosVenda is not available");
    call = [this, modal = mode == "modal"] { exports_.Ex_F_ParametrosVenda(modal); };
  } else if (name == "LibExit") {
    requireArgs(line, 1, "call LibExit");
    if (!exports_.LibExit) fail(line, "the export LibExit is not available");
    call = [this] { exports_.LibExit(); };
  } else {
    fail(line, "unknown export " + name);
  }
  try {
    call();
  } catch (const std::exception& e) {
    // The library reports its failures itself; one that crosses the boundary is a failure.
    fail(line, "the call raised: " + std::string(e.what()));
  }
}

void ScriptInterpreter::Impl::doExpect(const ScriptLine& line) {
  if (line.args.size() < 2)
    fail(line,
         "usage: expect <control> <state> | text \"...\" | rows <n> | cell <row> <column> \"...\"");
  Component& c = target(line, 0);
  const std::string name = nameOf(c);
  const std::string& what = line.args[1].text;
  // The state is read once, before the kind of check is known, and every branch below uses it.
  const ControlState s = stateOf(c);

  if (what == "text") {
    requireArgs(line, 3, "expect <control> text \"<text>\"");
    const std::string& expected = text(line, 2);
    // For a password edit, the failure message shows the expected text as stars.
    const std::string shownExpected = isSecret(&c) ? stars(expected) : expected;
    return check(line, sameCaption(s.text, expected),
                 "expected " + name + " to show " + quoted(shownExpected) + " but it shows " +
                     quoted(s.text));
  }
  if (what == "rows" || what == "cell") {
    auto* grid = dynamic_cast<DBGrid*>(&c);
    auto* view = dynamic_cast<DBTableView*>(&c);
    if (!grid && !view) fail(line, name + " is not a grid");
    // rowCount counts every row, including rows not yet fetched.
    const int rows = grid ? grid->rowCount() : view->rowCount();
    if (what == "rows") {
      requireArgs(line, 3, "expect <grid> rows <n>");
      const auto n = parseNumber(line.args[2].text);
      if (!n) fail(line, "a number of rows is expected");
      return check(line, rows == static_cast<int>(*n),
                   "expected " + name + " to have " + line.args[2].text + " rows but it has " +
                       std::to_string(rows));
    }
    requireArgs(line, 5, "expect <grid> cell <row> <column> \"<text>\"");
    const auto r = parseNumber(line.args[2].text);
    // Rows are 1-based in scripts; a row past the count fails and states the count.
    if (!r || *r < 1) fail(line, "a row number from 1 is expected");
    const int row = static_cast<int>(*r) - 1;
    if (row >= rows)
      fail(line,
           name + " has no row " + line.args[2].text + " (it has " + std::to_string(rows) + ")");
    const std::string& column = line.args[3].text;
    const std::string& expected = text(line, 4);
    std::string actual;
    // A field that is not among the shown columns can still be checked: the lookup falls back to
    // any dataset field and reads it through rowDisplayText.
    if (grid) {
      const int index = grid->columnOf(column);
      if (index >= 0) {
        actual = grid->cellText(row, index);
      } else {
        db::Dataset* ds = grid->dataSource() ? grid->dataSource()->dataset() : nullptr;
        if (!ds || !ds->findField(column)) fail(line, name + " has no column " + column);
        actual = rowDisplayText(grid->dataSource(), row, column);
      }
    } else {
      if (TableColumn* col = view->columnByField(column)) {
        actual = col->cellText(row);
      } else {
        db::Dataset* ds = view->dataSource() ? view->dataSource()->dataset() : nullptr;
        if (!ds || !ds->findField(column)) fail(line, name + " has no column " + column);
        actual = rowDisplayText(view->dataSource(), row, column);
      }
    }
    return check(line, normalized(actual) == normalized(expected),
                 "expected " + name + " row " + line.args[2].text + " column " + column +
                     " to show " + quoted(expected) + " but it shows " + quoted(actual));
  }
  // Every remaining state check takes exactly two arguments.
  requireArgs(
      line, 2,
      "expect <control> enabled|disabled|visible|hidden|checked|unchecked|focused|readonly");
  auto expectState = [&](bool actual, const char* state) {
    check(line, actual, "expected " + name + " to be " + state);
  };
  if (what == "enabled") return expectState(s.enabled, "enabled");
  if (what == "disabled") return expectState(!s.enabled, "disabled");
  if (what == "visible") return expectState(s.visible, "visible");
  if (what == "hidden") return expectState(!s.visible, "hidden");
  if (what == "focused") return expectState(s.focused, "focused");
  if (what == "readonly") return expectState(s.readOnly, "read-only");
  if (what == "checked" || what == "unchecked") {
    // checked and unchecked need a component that has a check state.
    if (!s.checked) fail(line, name + " cannot be checked");
    return expectState(what == "checked" ? *s.checked : !*s.checked, what.c_str());
  }
  fail(line, "unknown state " + what);
}

db::Connection& ScriptInterpreter::Impl::connection(const ScriptLine& line) {
  // The provider is asked on every query, so a connection made later in the script is picked up.
  db::Connection* c = provider_ ? provider_() : nullptr;
  if (!c) fail(line, "no database: give the host a database file or call DBSyncXE first");
  return *c;
}

ScriptInterpreter::Impl::QueryResult ScriptInterpreter::Impl::runQuery(const ScriptLine& line,
                                                                       const std::string& sql,
                                                                       std::string* failure) {
  // Only the first word is checked.
  if (!startsWithQueryKeyword(sql)) fail(line, "only queries (SELECT) can run from a script");
  db::Connection& conn = connection(line);
  QueryResult result;
  // The query runs inside a transaction that is rolled back, so that nothing it might call
  // can leave a change behind; a transaction the session has open is left alone.
  const bool own = conn.connected() && !conn.inTransaction();
  try {
    if (own) conn.startTransaction();
    db::Query query(conn);
    query.setSql(sql);
    query.open();
    for (const auto& field : query.fields()) result.columns.push_back(field->name());
    for (query.first(); !query.eof(); query.next()) {
      std::vector<std::string> row;
      for (int i = 0; i < query.fieldCount(); ++i) {
        const Value v = query.field(i).value();
        // NULL reads as an empty string, so NULL and '' cannot be told apart by the checks.
        row.push_back(v.isNull() ? std::string() : v.asText());
      }
      result.rows.push_back(std::move(row));
    }
    query.close();
    if (own && conn.inTransaction()) conn.rollback();
  } catch (const std::exception& e) {
    if (own && conn.inTransaction()) conn.rollback();
    // fail never returns, so *failure is only written when a pointer was given.
    if (!failure) fail(line, std::string("the query failed: ") + e.what());
    *failure = e.what();
    return QueryResult();
  }
  return result;
}

void ScriptInterpreter::Impl::doSqlError(const ScriptLine& line) {
  requireArgs(line, 2, "expect-sql-error \"<query>\" \"<message>\"");
  const std::string& expected = text(line, 1);
  std::string failure;
  // A query that succeeds fails the line, showing its first value. A failing one must give exactly
  // the expected message after line breaks are normalized.
  const QueryResult result = runQuery(line, text(line, 0), &failure);
  if (failure.empty()) {
    const std::string first =
        result.rows.empty() || result.rows[0].empty() ? std::string() : result.rows[0][0];
    return check(
        line, false,
        "expected the query to fail with " + quoted(expected) + " but it gave " + quoted(first));
  }
  check(line, normalized(failure) == normalized(expected),
        "expected the query to fail with " + quoted(expected) + " but it failed with " +
            quoted(failure));
}

void ScriptInterpreter::Impl::doSql(const ScriptLine& line, bool expect) {
  if (expect) {
    requireArgs(line, 2, "expect-sql \"<query>\" \"<value>\"");
  } else {
    requireArgs(line, 1, "sql \"<query>\"");
  }
  const std::string& sql = text(line, 0);
  const QueryResult result = runQuery(line, sql);
  // Only the first column of the first row counts. An empty result or no columns gives "", so
  // expect-sql "..." "" passes when no rows come back.
  const std::string first =
      result.rows.empty() || result.rows[0].empty() ? std::string() : result.rows[0][0];

  if (expect) {
    const std::string& expected = text(line, 1);
    return check(
        line, normalized(first) == normalized(expected),
        "expected the query to give " + quoted(expected) + " but it gave " + quoted(first));
  }
  // The sql verb prints the columns joined by " | ", one line per row, then the row count with
  // "row" or "rows".
  out_ << "sql " << quoted(sql) << '\n';
  std::string header;
  for (const auto& c : result.columns) header += (header.empty() ? "" : " | ") + c;
  out_ << "  " << header << '\n';
  for (const auto& row : result.rows) {
    std::string r;
    for (std::size_t i = 0; i < row.size(); ++i) r += (i ? " | " : "") + row[i];
    out_ << "  " << r << '\n';
  }
  out_ << "  (" << result.rows.size() << (result.rows.size() == 1 ? " row)" : " rows)") << '\n';
}

void ScriptInterpreter::Impl::doWaitSql(const ScriptLine& line) {
  if (line.args.size() != 2 && line.args.size() != 3) {
    fail(line, "usage: wait-sql \"<query>\" \"<value>\" [seconds]");
  }
  const std::string& sql = text(line, 0);
  const std::string& expected = text(line, 1);
  // Any time above 0 and up to 600 is accepted, fractions included: 2.5 waits 2500 ms.
  double seconds = 10;
  if (line.args.size() == 3) {
    const auto given = parseNumber(line.args[2].text);
    if (!given || *given <= 0 || *given > 600) fail(line, "a time of 1 to 600 seconds is expected");
    seconds = static_cast<double>(*given);
  }
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
  std::string first;
  while (true) {
    // No failure pointer is passed, so a query error fails the line at once instead of being
    // retried.
    const QueryResult result = runQuery(line, sql);
    first = result.rows.empty() || result.rows[0].empty() ? std::string() : result.rows[0][0];
    if (normalized(first) == normalized(expected)) return;
    // The deadline is checked after each query, so at least one query always runs. Between tries
    // it waits 50 ms.
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  check(
      line, false,
      "waited for the query to give " + quoted(expected) + " but it still gives " + quoted(first));
}

void ScriptInterpreter::Impl::doRememberSql(const ScriptLine& line, bool compare) {
  requireArgs(line, 1, compare ? "expect-sql-unchanged \"<query>\"" : "remember-sql \"<query>\"");
  const std::string& sql = text(line, 0);
  QueryResult now = runQuery(line, sql);
  if (!compare) {
    // Results are keyed by the exact SQL text; remembering the same query again replaces the
    // earlier result.
    remembered_[sql] = std::move(now);
    return;
  }
  const auto it = remembered_.find(sql);
  if (it == remembered_.end()) fail(line, "the query was not remembered with remember-sql");
  const QueryResult& before = it->second;
  // The row count is compared first, then cells in row order; the first difference is reported
  // with its 1-based row and the column name.
  if (now.rows.size() != before.rows.size()) {
    return check(line, false,
                 "expected " + std::to_string(before.rows.size()) + " rows but the query gave " +
                     std::to_string(now.rows.size()));
  }
  for (std::size_t r = 0; r < now.rows.size(); ++r) {
    // Only columns present in both results are compared.
    for (std::size_t c = 0; c < now.rows[r].size() && c < before.rows[r].size(); ++c) {
      if (now.rows[r][c] == before.rows[r][c]) continue;
      return check(line, false,
                   "row " + std::to_string(r + 1) + " column " + now.columns[c] + " was " +
                       quoted(before.rows[r][c]) + " and is " + quoted(now.rows[r][c]));
    }
  }
}

void ScriptInterpreter::Impl::doPrint(const ScriptLine& line) {
  requireArgs(line, 1, "print <control>");
  Component& c = target(line, 0);
  const ControlState s = stateOf(c);
  // For example: print Name: TEdit text "abc" enabled visible focused. Grids add rows and the
  // 1-based current row, shown as 0 when there is none.
  out_ << "print " << nameOf(c) << ": " << c.className() << " text " << quoted(s.text) << ' '
       << (s.enabled ? "enabled" : "disabled") << ' ' << (s.visible ? "visible" : "hidden");
  if (s.checked) out_ << ' ' << (*s.checked ? "checked" : "unchecked");
  if (s.focused) out_ << " focused";
  if (s.readOnly) out_ << " readonly";
  if (auto* grid = dynamic_cast<DBGrid*>(&c)) {
    out_ << " rows " << grid->rowCount() << " row " << grid->currentRow() + 1;
  } else if (auto* view = dynamic_cast<DBTableView*>(&c)) {
    out_ << " rows " << view->rowCount() << " row " << view->currentRow() + 1;
  }
  out_ << '\n';
}

// ---- public -------------------------------------------------------------------------------

ScriptInterpreter::ScriptInterpreter(std::ostream& transcript)
    : impl_(std::make_unique<Impl>(transcript)) {}
ScriptInterpreter::~ScriptInterpreter() = default;

void ScriptInterpreter::setExports(Exports exports) {
  impl_->exports_ = std::move(exports);
}
void ScriptInterpreter::setConnectionProvider(ConnectionProvider provider) {
  impl_->provider_ = std::move(provider);
}
void ScriptInterpreter::setEcho(bool on) {
  impl_->echo_ = on;
}

ScriptResult ScriptInterpreter::run(std::string_view script) {
  return impl_->run(script);
}

ScriptResult ScriptInterpreter::runFile(const std::string& path) {
  std::stringstream buffer;
  // "-" reads the script from standard input.
  if (path == "-") {
    buffer << std::cin.rdbuf();
  } else {
    // Opened in binary mode so CR characters reach the parser, which strips them.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      impl_->out_ << "line 0: FAILED: cannot read the script " << path << '\n';
      return {false, 0, "cannot read the script " + path};
    }
    buffer << file.rdbuf();
  }
  return run(buffer.str());
}

}  // namespace korva::ui::headless
