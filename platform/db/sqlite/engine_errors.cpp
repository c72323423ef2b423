/*
 * Turns engine failures into server-style "ORA-" messages. oracleMessage sends the bare generic
 * error code to textFailure, which tells unknown names and syntax errors apart by the engine's
 * wording. Any other code has its statement parsed for the DML kind and the target table, and the
 * first kTranslations entry whose code and condition match is filled in. For constraint failures,
 * the name in parentheses comes from the column list in the engine's message and from a
 * ConstraintCatalog. refresh() builds that catalog by tokenizing the stored CREATE TABLE and
 * CREATE UNIQUE INDEX text, and rebuilds it only when the schema version changes.
 */
#include "platform/db/sqlite/engine_errors.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>

#include "platform/db/sqlite/tokenizer.h"

namespace korva::db::sqlite {

namespace {

// What a message names between its parentheses.
enum class Subject {
  None,
  UniqueKey,  // the unique key or index that refused the row
  Column,     // "SCHEMA"."TABLE"."COLUMN"
  ParentKey,  // the foreign key of the written table whose parent row is missing
  ChildRows,  // the foreign key of another table whose rows point to the removed row
};

// Other is any statement that parseStatement does not classify, including SELECT. REPLACE counts
// as Insert.
enum class Dml { Other, Insert, Update, Delete };

// When an entry applies, besides its code.
enum class When {
  Always,
  Update,         // the failing statement is an UPDATE
  RemovesParent,  // a DELETE, or an UPDATE of a table that is only ever a parent
};

struct Translation {
  int code;
  bool primaryCode;  // matches every extended code of this primary code
  When when;
  Subject subject;
  std::string_view text;  // "{}" is the subject; without one, " ({})" goes
};

// The first matching entry wins.
constexpr Translation kTranslations[] = {
    {SQLITE_CONSTRAINT_PRIMARYKEY, false, When::Always, Subject::UniqueKey,
     "ORA-00001: restrição exclusiva ({}) violada"},
    {SQLITE_CONSTRAINT_UNIQUE, false, When::Always, Subject::UniqueKey,
     "ORA-00001: restrição exclusiva ({}) violada"},
    {SQLITE_CONSTRAINT_NOTNULL, false, When::Update, Subject::Column,
     "ORA-01407: não é possível atualizar ({}) para NULL"},
    {SQLITE_CONSTRAINT_NOTNULL, false, When::Always, Subject::Column,
     "ORA-01400: não é possível inserir NULL em ({})"},
    {SQLITE_CONSTRAINT_FOREIGNKEY, false, When::RemovesParent, Subject::ChildRows,
     "ORA-02292: restrição de integridade ({}) violada - registro filho localizado"},
    {SQLITE_CONSTRAINT_FOREIGNKEY, false, When::Always, Subject::ParentKey,
     "ORA-02291: restrição de integridade ({}) violada - chave mãe não localizada"},
    {SQLITE_BUSY, true, When::Always, Subject::None,
     "ORA-00054: recurso ocupado e obtenção especificada com NOWAIT ou tempo limite expirado"},
    {SQLITE_LOCKED, true, When::Always, Subject::None,
     "ORA-00054: recurso ocupado e obtenção especificada com NOWAIT ou tempo limite expirado"},
    // A write the file cannot take: the user reads one plain reason, never the engine's text.
    {SQLITE_FULL, true, When::Always, Subject::None,
     "ORA-01653: não é possível estender a tabela: não há espaço livre para o banco de dados"},
    {SQLITE_READONLY, true, When::Always, Subject::None,
     "ORA-16000: banco de dados aberto para acesso somente leitura"},
};

// Failures of the statement text itself (unknown names, bad syntax, conversions), told apart
// by the engine's own words, since they all share one generic code.
struct TextFailure {
  std::string_view engineWords;  // the engine's message starts with these
  std::string_view text;         // "{}" is the name after the engine's words
};

// Checked in order by prefix. An entry without "{}" drops the name the engine gave.
constexpr TextFailure kTextFailures[] = {
    {"no such column: ", "ORA-00904: {}: identificador inválido"},
    {"no such function: ", "ORA-00904: {}: identificador inválido"},
    {"no such table: ", "ORA-00942: a tabela ou view não existe"},
    {"ambiguous column name: ", "ORA-00918: coluna definida de maneira ambígua"},
};

// Statement verbs the server knows: a syntax error in a statement that starts with one is a
// statement not properly ended, anything else is no statement at all.
constexpr std::string_view kVerbs[] = {"SELECT", "WITH",      "INSERT",  "UPDATE", "DELETE",
                                       "CREATE", "DROP",      "ALTER",   "COMMIT", "ROLLBACK",
                                       "BEGIN",  "SAVEPOINT", "RELEASE", "VALUES", "EXPLAIN"};

// An identifier as the server names it in a message: each dotted part in double quotes. The
// engine's text already has the server's case (the translation upper-cases unquoted names).
std::string quotedIdentifier(std::string_view name) {
  // Quotes each dotted part. "S.T" becomes "S"."T", and a name with no dot gets one pair of
  // quotes. Quotes already inside a part are not doubled.
  std::string out;
  while (true) {
    const std::size_t dot = name.find('.');
    out += "\"" + std::string(name.substr(0, dot)) + "\"";
    if (dot == std::string_view::npos) break;
    out += '.';
    name.remove_prefix(dot + 1);
  }
  return out;
}

// Returns nullopt when the message is neither a known prefix nor a syntax or incomplete-input
// error, so oracleMessage gives no message for it.
std::optional<std::string> textFailure(std::string_view engineMessage, std::string_view engineSql) {
  for (const TextFailure& f : kTextFailures) {
    if (!engineMessage.starts_with(f.engineWords)) continue;
    // The rest of the engine's message is taken as the name. "no such column: A.B" yields
    // ORA-00904: "A"."B": identificador inválido.
    const std::string_view name = engineMessage.substr(f.engineWords.size());
    std::string out(f.text);
    if (const std::size_t at = out.find("{}"); at != std::string::npos) {
      out.replace(at, 2, quotedIdentifier(name));
    }
    return out;
  }
  if (engineMessage.find("syntax error") != std::string_view::npos ||
      engineMessage.starts_with("incomplete input")) {
    std::string head;
    // Only the first significant token decides. If the tokenizer throws, or the text starts with
    // something other than a word, head stays empty. That is no known verb, so the result is
    // ORA-00900.
    try {
      for (const Token& t : tokenize(engineSql)) {
        if (!t.significant()) continue;
        if (t.kind == TokenKind::Word) head = asciiUpper(t.text);
        break;
      }
    } catch (const std::exception&) {
    }
    const bool known = std::find(std::begin(kVerbs), std::end(kVerbs), head) != std::end(kVerbs);
    return std::string(known ? "ORA-00933: comando SQL não encerrado adequadamente"
                             : "ORA-00900: instrução SQL inválida");
  }
  return std::nullopt;
}

// A primary-code entry compares the low byte, where an extended code holds its primary code, so
// SQLITE_BUSY also matches its extended variants. Every other entry needs the exact extended code.
bool matchesCode(const Translation& t, int extendedCode) {
  return t.primaryCode ? (extendedCode & 0xff) == t.code : extendedCode == t.code;
}

// A name token as the engine stores it: quotes removed, upper case.
std::string nameOf(const Token& token) {
  // A quoted token loses its outer quotes and keeps one of each doubled quote, so "a""b" becomes
  // A"B. It is then upper-cased like a bare word.
  if (token.kind != TokenKind::QuotedName) return asciiUpper(token.text);
  std::string out;
  const std::string_view inner = token.text.substr(1, token.text.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
  }
  return asciiUpper(out);
}

bool isName(const Token& token) {
  return token.kind == TokenKind::Word || token.kind == TokenKind::QuotedName;
}

std::vector<Token> significantTokens(std::string_view sql) {
  std::vector<Token> out;
  for (const Token& t : tokenize(sql)) {
    if (t.significant()) out.push_back(t);
  }
  return out;
}

// The names of a parenthesised list starting at tokens[i] ("("); i ends after ")".
std::vector<std::string> nameList(const std::vector<Token>& tokens, std::size_t& i) {
  // When tokens[i] is not "(", nothing is read and i is left as it was.
  std::vector<std::string> names;
  if (i >= tokens.size() || !tokens[i].is("(")) return names;
  int depth = 0;
  bool expectName = true;
  for (; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.is("(")) {
      ++depth;
      // Entering a nested parenthesis clears expectName, so names inside it are skipped. In "(A
      // DESC, B)", DESC is skipped because a name was just taken, and A and B are returned.
      expectName = depth == 1;
    } else if (t.is(")")) {
      if (--depth == 0) {
        // i ends just past the matching ")". If the list is never closed, i ends at tokens.size().
        ++i;
        break;
      }
    } else if (depth == 1 && t.is(",")) {
      expectName = true;
    } else if (depth == 1 && expectName && isName(t)) {
      names.push_back(nameOf(t));
      expectName = false;
    }
  }
  return names;
}

// Upper-cased and sorted so that column lists compare regardless of order and case: (b, A) equals
// (a, B).
std::vector<std::string> upperAll(std::vector<std::string> names) {
  for (auto& n : names) n = asciiUpper(n);
  std::sort(names.begin(), names.end());
  return names;
}

struct Statement {
  Dml dml = Dml::Other;
  std::string table;  // upper case; empty when unknown
};

// The kind and target table of an engine DML statement.
Statement parseStatement(std::string_view sql) {
  Statement s;
  if (sql.empty()) return s;
  std::vector<Token> tokens;
  // Text the tokenizer rejects gives Dml::Other with no table. That can match only When::Always
  // entries.
  try {
    tokens = significantTokens(sql);
  } catch (const std::exception&) {
    return s;
  }
  std::size_t i = 0;
  auto word = [&](std::string_view w) { return i < tokens.size() && tokens[i].isWord(w); };
  if (word("INSERT") || word("REPLACE")) {
    s.dml = Dml::Insert;
    while (i < tokens.size() && !tokens[i].isWord("INTO")) ++i;
    ++i;
  } else if (word("UPDATE")) {
    s.dml = Dml::Update;
    ++i;
    // In "UPDATE OR <action> T", both words are skipped to reach the table.
    if (word("OR")) i += 2;
  } else if (word("DELETE")) {
    s.dml = Dml::Delete;
    ++i;
    if (word("FROM")) ++i;
  } else {
    return s;
  }
  // Unquoted "UPDATE hr.emp" gives HR.EMP, and the single quoted token "hr.emp" gives HR.EMP as
  // well.
  if (i < tokens.size() && isName(tokens[i])) {
    s.table = nameOf(tokens[i]);
    // schema.table written unquoted: the engine's table is "SCHEMA.TABLE".
    if (i + 2 < tokens.size() && tokens[i + 1].is(".") && isName(tokens[i + 2])) {
      s.table += "." + nameOf(tokens[i + 2]);
    }
  }
  return s;
}

// "T.C1, T.C2" of the engine's message after its colon, split at each item's last dot (table
// names hold a dot themselves).
struct FailedColumns {
  std::string table;
  std::vector<std::string> columns;
  std::string index;  // "index 'NAME'" of an index on expressions
};

// "UNIQUE constraint failed: S.T.A, S.T.B" gives the table S.T with columns A and B. A message
// naming "index 'IX'" gives only the index name. Text with no ": " gives nothing.
FailedColumns parseFailedColumns(std::string_view message) {
  FailedColumns out;
  const std::size_t colon = message.find(": ");
  if (colon == std::string_view::npos) return out;
  std::string_view rest = message.substr(colon + 2);
  constexpr std::string_view kIndex = "index '";
  if (rest.starts_with(kIndex)) {
    rest.remove_prefix(kIndex.size());
    out.index = std::string(rest.substr(0, rest.find('\'')));
    return out;
  }
  while (!rest.empty()) {
    const std::size_t comma = rest.find(", ");
    const std::string_view item = rest.substr(0, comma);
    // rfind keeps the table's own dot with the table part. An item with no dot is skipped, and
    // each kept item overwrites the table.
    const std::size_t dot = item.rfind('.');
    if (dot != std::string_view::npos) {
      out.table = asciiUpper(item.substr(0, dot));
      out.columns.push_back(asciiUpper(item.substr(dot + 1)));
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 2);
  }
  return out;
}

// Unnamed keys are skipped. A list with no named key yields an empty subject, and fill then drops
// the parentheses.
std::string joinNames(const std::vector<const ConstraintCatalog::ForeignKey*>& keys) {
  std::string out;
  for (const auto* key : keys) {
    if (key->name.empty()) continue;
    if (!out.empty()) out += ", ";
    out += qualifiedObjectName(key->table, key->name);
  }
  return out;
}

std::string subjectText(Subject subject, std::string_view engineMessage, const Statement& statement,
                        const ConstraintCatalog& catalog) {
  switch (subject) {
    case Subject::None:
      return {};
    // An index named in the message is qualified with the owner of the statement's table.
    // Otherwise the catalog is asked for a key on exactly the failed columns. An unknown table, no
    // such key, or an unnamed key leaves the subject empty.
    case Subject::UniqueKey: {
      const FailedColumns failed = parseFailedColumns(engineMessage);
      if (!failed.index.empty()) {
        return qualifiedObjectName(statement.table.empty() ? std::string() : statement.table,
                                   failed.index);
      }
      const ConstraintCatalog::Key* key = catalog.uniqueKey(failed.table, failed.columns);
      if (key && !key->name.empty()) return qualifiedObjectName(failed.table, key->name);
      return {};
    }
    case Subject::Column: {
      const FailedColumns failed = parseFailedColumns(engineMessage);
      if (failed.columns.empty()) return {};
      std::string out;
      std::string_view table = failed.table;
      // Quotes each dotted part of the table, then the first failed column. Table S.T with column
      // C gives "S"."T"."C".
      for (std::size_t dot; (dot = table.find('.')) != std::string_view::npos;) {
        out += "\"" + std::string(table.substr(0, dot)) + "\".";
        table.remove_prefix(dot + 1);
      }
      return out + "\"" + std::string(table) + "\".\"" + failed.columns.front() + "\"";
    }
    // Lists every named foreign key declared on the written table, without reading the engine's
    // message.
    case Subject::ParentKey:
      return statement.table.empty() ? std::string()
                                     : joinNames(catalog.foreignKeysOf(statement.table));
    case Subject::ChildRows: {
      if (statement.table.empty()) return {};
      std::vector<const ConstraintCatalog::ForeignKey*> blocking;
      // A key that cascades or sets on delete does not block a DELETE. It still counts for an
      // UPDATE of the parent.
      for (const auto* key : catalog.foreignKeysTo(statement.table)) {
        if (!key->cascades || statement.dml != Dml::Delete) blocking.push_back(key);
      }
      return joinNames(blocking);
    }
  }
  return {};
}

// RemovesParent holds for every DELETE. For an UPDATE it holds only when the table declares no
// foreign keys and some other table's key points to it. Otherwise the ParentKey entry after it
// answers.
bool applies(When when, const Statement& statement, const ConstraintCatalog& catalog) {
  switch (when) {
    case When::Always:
      return true;
    case When::Update:
      return statement.dml == Dml::Update;
    case When::RemovesParent:
      if (statement.dml == Dml::Delete) return true;
      // An update fails on its own foreign keys unless the table has none.
      return statement.dml == Dml::Update && !statement.table.empty() &&
             catalog.foreignKeysOf(statement.table).empty() &&
             !catalog.foreignKeysTo(statement.table).empty();
  }
  return false;
}

// With an empty subject, the two characters before "{}" and the one after it are cut. "exclusiva
// ({}) violada" becomes "exclusiva violada".
std::string fill(std::string_view text, const std::string& subject) {
  const std::size_t at = text.find("{}");
  if (at == std::string_view::npos) return std::string(text);
  if (subject.empty()) {
    // " ({})": the parentheses go with the missing name.
    const std::size_t from = at >= 2 ? at - 2 : at;
    return std::string(text.substr(0, from)) + std::string(text.substr(at + 3));
  }
  return std::string(text.substr(0, at)) + subject + std::string(text.substr(at + 2));
}

}  // namespace

// Only a table with an owner part changes the name. For table S.T, the name IX becomes S.IX. With
// the name S.IX, the first embedded "S." is removed and the owner put back, giving S.IX again. For
// table T, the name is returned unchanged.
std::string qualifiedObjectName(std::string_view table, std::string_view name) {
  const std::size_t dot = table.find('.');
  if (dot == std::string_view::npos) return std::string(name);
  const std::string owner(table.substr(0, dot));
  std::string plain(name);
  const std::string embedded = owner + ".";
  if (const std::size_t at = plain.find(embedded); at != std::string::npos) {
    plain.erase(at, embedded.size());
  }
  return owner + "." + plain;
}

// current stays -1 when the version cannot be read, and then the catalog is rebuilt on every call.
// schemaVersion_ is stored only after the read reaches SQLITE_DONE, so a failed or partial read is
// redone next time.
void ConstraintCatalog::refresh(sqlite3* db) {
  sqlite3_stmt* version = nullptr;
  int current = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &version, nullptr) == SQLITE_OK &&
      sqlite3_step(version) == SQLITE_ROW) {
    current = sqlite3_column_int(version, 0);
  }
  sqlite3_finalize(version);
  if (current == schemaVersion_ && current != -1) return;

  keys_.clear();
  foreignKeys_.clear();
  // Cleared before reading so that a failure below leaves the version unread.
  schemaVersion_ = -1;
  sqlite3_stmt* ddl = nullptr;
  // Reads table definitions and unique indexes only. Non-unique indexes declare no keys.
  if (sqlite3_prepare_v2(
          db,
          "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND "
          "(type = 'table' OR (type = 'index' AND upper(sql) LIKE 'CREATE UNIQUE%'))",
          -1, &ddl, nullptr) != SQLITE_OK) {
    sqlite3_finalize(ddl);
    return;
  }
  int rc;
  while ((rc = sqlite3_step(ddl)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(ddl, 0));
    try {
      addDefinition(text ? text : "");
    } catch (const std::exception&) {
      // A statement the tokenizer cannot read declares nothing we could name.
    }
  }
  sqlite3_finalize(ddl);
  if (rc == SQLITE_DONE) schemaVersion_ = current;
}

// Reads CREATE UNIQUE INDEX [IF NOT EXISTS] name ON table (list) and CREATE [TEMP|TEMPORARY] TABLE
// [IF NOT EXISTS] name (...). A statement of any other shape adds nothing.
void ConstraintCatalog::addDefinition(std::string_view ddl) {
  const std::vector<Token> tokens = significantTokens(ddl);
  std::size_t i = 0;
  auto word = [&](std::string_view w) { return i < tokens.size() && tokens[i].isWord(w); };
  auto skipIfNotExists = [&] {
    // IF NOT EXISTS is three tokens.
    if (word("IF")) i += 3;
  };
  if (!word("CREATE")) return;
  ++i;
  if (word("UNIQUE")) {
    ++i;
    if (!word("INDEX")) return;
    ++i;
    skipIfNotExists();
    if (i >= tokens.size() || !isName(tokens[i])) return;
    const std::string name = nameOf(tokens[i++]);
    if (!word("ON")) return;
    ++i;
    if (i >= tokens.size() || !isName(tokens[i])) return;
    const std::string table = nameOf(tokens[i++]);
    keys_[table].push_back(Key{name, nameList(tokens, i)});
    return;
  }
  if (word("TEMP") || word("TEMPORARY")) ++i;
  if (!word("TABLE")) return;
  ++i;
  skipIfNotExists();
  if (i >= tokens.size() || !isName(tokens[i])) return;
  const std::string table = nameOf(tokens[i++]);
  if (i >= tokens.size() || !tokens[i].is("(")) return;
  ++i;

  // One item of the table's list: a column with its constraints, or a table constraint.
  while (i < tokens.size() && !tokens[i].is(")")) {
    const std::size_t begin = i;
    int depth = 0;
    for (; i < tokens.size(); ++i) {
      if (tokens[i].is("(")) ++depth;
      if (tokens[i].is(")")) {
        if (depth == 0) break;
        --depth;
      }
      if (depth == 0 && tokens[i].is(",")) break;
    }
    const std::size_t end = i;
    if (i < tokens.size() && tokens[i].is(",")) ++i;

    // An item that starts with one of these words is a table constraint with no column of its own.
    // Any other item starts with its column name.
    const bool tableConstraint = tokens[begin].isWord("CONSTRAINT") ||
                                 tokens[begin].isWord("PRIMARY") ||
                                 tokens[begin].isWord("UNIQUE") || tokens[begin].isWord("FOREIGN");
    const std::string column = tableConstraint ? std::string() : nameOf(tokens[begin]);
    std::string name;
    for (std::size_t j = tableConstraint ? begin : begin + 1; j < end; ++j) {
      const Token& t = tokens[j];
      // A name given by CONSTRAINT goes to the next PRIMARY, UNIQUE or REFERENCES and is then
      // cleared, so later constraints in the item stay unnamed.
      if (t.isWord("CONSTRAINT") && j + 1 < end) {
        name = nameOf(tokens[++j]);
      } else if (t.isWord("PRIMARY") || t.isWord("UNIQUE")) {
        // A column constraint covers its own column. A table constraint reads its list, and j
        // jumps past it.
        if (t.isWord("PRIMARY")) ++j;  // KEY
        std::size_t k = j + 1;
        std::vector<std::string> columns =
            column.empty() ? nameList(tokens, k) : std::vector<std::string>{column};
        keys_[table].push_back(Key{name, std::move(columns)});
        if (column.empty()) j = k - 1;
        name.clear();
      } else if (t.isWord("REFERENCES") && j + 1 < end) {
        // Records the parent table only, not its columns. The child is the table being created.
        ForeignKey key{name, table, nameOf(tokens[j + 1]), false};
        // ON DELETE CASCADE or ON DELETE SET anywhere later in the item marks the key as
        // cascading. ON UPDATE actions are not read.
        for (std::size_t k = j + 2; k + 1 < end; ++k) {
          if (tokens[k].isWord("DELETE") &&
              (tokens[k + 1].isWord("CASCADE") || tokens[k + 1].isWord("SET"))) {
            key.cascades = true;
          }
        }
        foreignKeys_.push_back(std::move(key));
        name.clear();
      }
    }
  }
}

// Returns the first key of the table whose column set matches, ignoring order and case. The table
// name must match exactly as nameOf upper-cased it.
const ConstraintCatalog::Key* ConstraintCatalog::uniqueKey(
    std::string_view table, const std::vector<std::string>& columns) const {
  const auto it = keys_.find(table);
  if (it == keys_.end()) return nullptr;
  const std::vector<std::string> wanted = upperAll(columns);
  for (const Key& key : it->second) {
    if (upperAll(key.columns) == wanted) return &key;
  }
  return nullptr;
}

// Keys declared on `table`, the child side. foreignKeysTo gives the keys whose parent is `table`.
std::vector<const ConstraintCatalog::ForeignKey*> ConstraintCatalog::foreignKeysOf(
    std::string_view table) const {
  std::vector<const ForeignKey*> out;
  for (const ForeignKey& key : foreignKeys_) {
    if (key.table == table) out.push_back(&key);
  }
  return out;
}

std::vector<const ConstraintCatalog::ForeignKey*> ConstraintCatalog::foreignKeysTo(
    std::string_view table) const {
  std::vector<const ForeignKey*> out;
  for (const ForeignKey& key : foreignKeys_) {
    if (key.parent == table) out.push_back(&key);
  }
  return out;
}

// Compares the primary code, so every extended constraint code qualifies.
bool needsConstraintCatalog(int extendedCode) {
  return (extendedCode & 0xff) == SQLITE_CONSTRAINT;
}

std::optional<std::string> oracleMessage(int extendedCode, std::string_view engineMessage,
                                         std::string_view engineSql,
                                         const ConstraintCatalog& catalog) {
  // Only the bare generic code goes to the text checks. An extended code under SQLITE_ERROR
  // reaches the table, which has no entry for it.
  if (extendedCode == SQLITE_ERROR) return textFailure(engineMessage, engineSql);
  const Statement statement = parseStatement(engineSql);
  // Order matters. The NOT NULL entry for an UPDATE comes before the insert one, and the
  // child-rows foreign-key entry comes before the parent-key one.
  for (const Translation& t : kTranslations) {
    if (!matchesCode(t, extendedCode) || !applies(t.when, statement, catalog)) continue;
    return fill(t.text, subjectText(t.subject, engineMessage, statement, catalog));
  }
  // Also reached for constraint kinds with no entry, such as SQLITE_CONSTRAINT_CHECK.
  return std::nullopt;
}

}  // namespace korva::db::sqlite
