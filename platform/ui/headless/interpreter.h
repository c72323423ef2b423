#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korva::db {
class Connection;
}

namespace korva::ui::headless {

// The library's four exports, as the host calls them. The host wraps the functions it loaded
// from the library (DBSyncXE takes the settings as UTF-8 here; the host converts them to the
// library's 8-bit code page).
struct Exports {
  std::function<void(const std::string& settings)> DBSyncXE;
  std::function<void(double company)> SetEmpresa;
  std::function<void(bool modal)> Ex_F_ParametrosVenda;
  std::function<void()> LibExit;
};

// The connection `sql` and `expect-sql` run on: the library's session connection once
// DBSyncXE has connected, else one on the database file given to the host; nullptr: none.
using ConnectionProvider = std::function<db::Connection*()>;

struct ScriptResult {
  bool ok = true;
  int line = 0;        // the failing line (1-based); 0 when ok
  std::string reason;  // why it failed
  int exitStatus() const { return ok ? 0 : 1; }
};

// One line of a script, split into words and quoted texts.
struct ScriptToken {
  std::string text;  // escapes resolved
  bool quoted = false;
};
struct ScriptLine {
  int number = 0;
  std::string verb;  // "type", "expect", "expect-sql", ...
  std::vector<ScriptToken> args;
  std::string source;  // the line as written
};

// Splits a script into lines; comments and blank lines are dropped. Throws ScriptSyntaxError
// naming the line for an unterminated text or an unknown escape.
std::vector<ScriptLine> parseScript(std::string_view text);

class ScriptSyntaxError : public std::runtime_error {
 public:
  ScriptSyntaxError(int line, const std::string& reason)
      : std::runtime_error(reason), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Runs an automation script against the windows of the model (docs/automation.md). While it
// runs it is the application's dialog and window service: message boxes and modal loops take
// their actions from the following lines, so modal windows nest as they do for a person.
// The transcript lists every window opened and closed, every message, and what `sql` and
// `print` print; a failure is reported there with its line number and reason.
class ScriptInterpreter {
 public:
  explicit ScriptInterpreter(std::ostream& transcript);
  ~ScriptInterpreter();
  ScriptInterpreter(const ScriptInterpreter&) = delete;
  ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

  void setExports(Exports exports);
  void setConnectionProvider(ConnectionProvider provider);
  // Echo each line before running it.
  void setEcho(bool on);

  ScriptResult run(std::string_view script);
  // Reads the file ("-" for standard input) and runs it.
  ScriptResult runFile(const std::string& path);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace korva::ui::headless
