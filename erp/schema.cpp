/*
 * Keeps the ERP schema's lifecycle on a database connection: it splits the embedded SQL scripts
 * into statements with a small lexer, fingerprints them, and compares the result with the row of
 * KORVA$SCHEMA_VERSION to classify a file. checkSchema only reads. createSchema and openSchema
 * call it first, then inside one transaction either run every script and insert the version row,
 * or run the migrations from the file's version upward and rewrite that row. scanSql feeds
 * splitStatements, normalized and the fingerprint alike, so a change to it can change every
 * fingerprint and make files of the same version read as Altered. The key sequences and the DANFE
 * change-log statements are also exposed here.
 */
#include "erp/schema.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <set>

#include "erp/schema_scripts.h"
#include "platform/core/errors.h"
#include "platform/db/sqlite/registry.h"

namespace korva::erp {

namespace {

// Compared byte for byte with the names sqlite_master returns, so the table must be created with
// exactly this quoted spelling, as createSchema does.
constexpr std::string_view kVersionTable = "KORVA$SCHEMA_VERSION";

std::string upperAscii(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 127 from reaching std::toupper as negative values,
  // which it does not accept.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Walks SQL text and reports each character with the lexical context it sits in, so that the
// splitter and the fingerprint agree on what is a string, a quoted name or a comment.
enum class Context { Code, String, QuotedName, LineComment, BlockComment };

template <typename Visit>
void scanSql(std::string_view sql, Visit visit) {
  Context ctx = Context::Code;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
    switch (ctx) {
      case Context::Code:
        if (c == '\'') {
          ctx = Context::String;
        } else if (c == '"') {
          ctx = Context::QuotedName;
        } else if (c == '-' && next == '-') {
          ctx = Context::LineComment;
        } else if (c == '/' && next == '*') {
          ctx = Context::BlockComment;
        }
        visit(i, c, ctx == Context::Code ? Context::Code : ctx);
        break;
      case Context::String:
      case Context::QuotedName: {
        const char quote = ctx == Context::String ? '\'' : '"';
        visit(i, c, ctx);
        if (c == quote) {
          if (next == quote) {
            visit(++i, next, ctx);  // doubled quote stays inside
          } else {
            ctx = Context::Code;
          }
        }
        break;
      }
      case Context::LineComment:
        visit(i, c, ctx);
        // The newline ending a -- comment is itself reported as LineComment, so normalized turns
        // the whole comment into a single blank.
        if (c == '\n') ctx = Context::Code;
        break;
      case Context::BlockComment:
        visit(i, c, ctx);
        // The / of the closing pair is reported through ++i, so it is not looked at again as code.
        if (c == '*' && next == '/') {
          visit(++i, next, ctx);
          ctx = Context::Code;
        }
        break;
    }
  }
}

// The statement without comments, blanks collapsed: what the fingerprint and the trigger test
// look at.
std::string normalized(std::string_view statement) {
  std::string out;
  // A space is written only before the next kept character, so leading and trailing blanks vanish
  // and any run of code whitespace or comments becomes one space; blanks inside strings and quoted
  // names stay as they are. Example: "  SELECT  1 -- x\n" becomes "SELECT 1".
  bool pendingSpace = false;
  scanSql(statement, [&](std::size_t, char c, Context ctx) {
    if (ctx == Context::LineComment || ctx == Context::BlockComment) {
      pendingSpace = true;
      return;
    }
    if (ctx == Context::Code && std::isspace(static_cast<unsigned char>(c))) {
      pendingSpace = true;
      return;
    }
    if (pendingSpace && !out.empty()) out += ' ';
    pendingSpace = false;
    out += c;
  });
  return out;
}

bool startsTrigger(std::string_view normalizedStatement) {
  // Only the first 40 characters, upper-cased, are looked at, so lower-case create trigger also
  // matches; the text must be normalized first, or a leading comment or double blank would hide
  // the keyword.
  const std::string head = upperAscii(normalizedStatement.substr(0, 40));
  return head.starts_with("CREATE TRIGGER") || head.starts_with("CREATE TEMP TRIGGER") ||
         head.starts_with("CREATE TEMPORARY TRIGGER");
}

// True when the code before `end` finishes with the word END (a trigger body's end).
bool endsWithEnd(std::string_view text) {
  // Normalizing drops comments and trailing blanks, so "... END -- done" still counts; the
  // character before END must not be a letter or digit, so a word such as BACKEND does not end a
  // trigger.
  const std::string tail = upperAscii(normalized(text));
  return tail.size() >= 3 && tail.ends_with("END") &&
         (tail.size() == 3 || !std::isalnum(static_cast<unsigned char>(tail[tail.size() - 4])));
}

// 64-bit FNV-1a: each byte is XORed in and then multiplied; passing an earlier result as the seed
// chains several pieces into one hash.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = 14695981039346656037ull) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Views are listed together with tables, ordered by name, and both checkSchema and schemaVersion
// treat them alike.
std::vector<std::string> tableNames(db::DriverConnection& connection) {
  auto statement = connection.prepare(
      "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name");
  std::vector<std::string> names;
  while (statement->next()) names.push_back(statement->column(0).asText());
  return names;
}

// Objects every connection of the engine may create on its own: they do not make a database
// "ours" or "not empty".
bool isEngineObject(std::string_view name) {
  // Case-insensitive; the version table starts with KORVA$ and so never counts as one of the
  // schema's own objects.
  const std::string upper = upperAscii(name);
  return upper.starts_with("SQLITE_") || upper.starts_with("KORVA$") || upper == "DUAL";
}

void execute(db::DriverConnection& connection, const std::string& sql) {
  connection.prepare(sql)->execute();
}

std::string firstLine(std::string_view statement) {
  const std::string text = normalized(statement);
  // Used only in error messages: the normalized statement, cut at 120 characters with "..."
  // appended.
  return text.size() > 120 ? text.substr(0, 120) + "..." : text;
}

// Runs `work` in a transaction of its own, rolling it back when it throws.
template <typename Work>
void inTransaction(db::DriverConnection& connection, Work work) {
  // If begin throws, nothing is rolled back; a rollback is tried only while the connection reports
  // an open transaction, and the bare throw rethrows the original exception with its type
  // unchanged.
  connection.begin();
  try {
    work();
    connection.commit();
  } catch (...) {
    if (connection.inTransaction()) {
      try {
        connection.rollback();
      } catch (...) {
        // the original error matters more than a failed rollback
      }
    }
    throw;
  }
}

void writeVersionRow(db::DriverConnection& connection, const SchemaDefinition& schema,
                     bool upgrade) {
  // The UPDATE has no WHERE and rewrites every row; createSchema inserts a single one. The stored
  // fingerprint is that of the schema passed in, so after an upgrade the file reads as Current.
  auto statement = connection.prepare(
      upgrade ? "UPDATE \"KORVA$SCHEMA_VERSION\" SET VERSION = :1, FINGERPRINT = :2, "
                "UPGRADED = SYSDATE"
              : "INSERT INTO \"KORVA$SCHEMA_VERSION\" (VERSION, FINGERPRINT, CREATED) "
                "VALUES (:1, :2, SYSDATE)");
  statement->bind("1", Value(schema.version));
  statement->bind("2", Value(schema.fingerprint()));
  statement->execute();
}

bool hasMigrationChain(const SchemaDefinition& schema, int fromVersion) {
  // Needs a migration for every step from fromVersion to schema.version - 1. Example with version
  // 3 and migrations from 1 and 2: from 1 finds both and returns true; from 0 fails at v = 0, and
  // even with a migration from 0 the final test rejects it.
  for (int v = fromVersion; v < schema.version; ++v) {
    bool found = false;
    for (const auto& migration : schema.migrations) found |= migration.fromVersion == v;
    if (!found) return false;
  }
  return fromVersion >= 1;
}

// Each entry names a sequence, the table it keys and that key column; registerSequences uses only
// the sequence name.
constexpr std::array<SequenceKey, 18> kSequences = {{
    {"KORVA.SQ_PARAMETRO_LOG", "KORVA.PARAMETRO_LOG", "ID_PARAMETRO_LOG"},
    {"KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO", "KORVA_VEN.ALCADA_LIMITE_CREDITO",
     "ID_ALCADA_LIMITE_CREDITO"},
    {"KORVA_VEN.SQ_ALCADA_LIMITE_CREDITO_USUAR", "KORVA_VEN.ALCADA_LIMITE_CREDITO_USUARIO",
     "ID_ALCADA_LIMITE_CREDITO_USUAR"},
    {"KORVA_VEN.SQ_PARAMETROS_AUTORIZA_XML", "KORVA_VEN.PARAMETROS_AUTORIZA_XML",
     "ID_PARAMETROS_AUTORIZA_XML"},
    {"KORVA_VEN.SQ_PARAMETROS_DT_ENTREGA_PED", "KORVA_VEN.PARAMETROS_DT_ENTREGA_PED",
     "ID_PARAMETROS_DT_ENTREGA_PED"},
    {"KORVA_VEN.SQ_PARAMETROS_EXCECAO_AGT_CAN", "KORVA_VEN.PARAMETROS_EXCECAO_AGENTE_CAN",
     "ID_PARAMETROS_EXCECAO_AGT_CAN"},
    {"KORVA_VEN.SQ_PARAMETROS_OBS_CERTIFICADO", "KORVA_VEN.PARAMETROS_OBS_CERTIFICADO",
     "ID_PARAMETROS_OBS_CERTIFICADO"},
    {"KORVA_VEN.SQ_PARAMETRO_ESTACAO_EXPEDICAO", "KORVA_VEN.PARAMETROS_ESTACAO_EXPEDICAO",
     "ID_PARAMETRO_ESTACAO_EXPEDICAO"},
    {"KORVA_VEN.SQ_PARAMETRO_EXPEDICAO_TENDAL", "KORVA_VEN.PARAMETRO_EXPEDICAO_TENDAL",
     "ID_PARAMETRO_EXPEDICAO_TENDAL"},
    {"KORVA_VEN.SQ_PARAM_NFE_CONTINGENCIA", "KORVA_VEN.PARAMETROS_NFE_CONTINGENCIA",
     "ID_PARAM_NFE_CONTINGENCIA"},
    {"KORVA_VEN.SQ_PERMISSAO_ANALISE_CREDITO", "KORVA_VEN.PERMISSAO_ANALISE_CREDITO",
     "ID_PERMISSAO_CREDITO"},
    {"KORVA_VEN.SQ_PERMISSAO_CANCELAR_ROMANEIO", "KORVA_VEN.PERMISSAO_CANCELAR_ROMANEIO",
     "ID_PERMISSAO_CANCELAR_ROMANEIO"},
    {"KORVA_VEN.SQ_PERMISSAO_REMOV_PEDIDO_ROM", "KORVA_VEN.PERMISSAO_REMOVER_PEDIDO_ROM",
     "ID_PERMISSAO_REMOV_PEDIDO_ROM"},
    {"KORVA_VEN.SQ_PERMIS_CONTROLE_VIDA_RECEP", "KORVA_VEN.PERMISSAO_CONTROLE_VIDA_RECEP",
     "ID_PERMIS_CONTROLE_VIDA_RECEP"},
    {"KORVA_VEN.SQ_USUARIO_EXCECAO_DT_ENTREGA", "KORVA_VEN.USUARIO_EXCECAO_DT_ENTREGA",
     "ID_USUARIO_EXCECAO_DT_ENTREGA"},
    {"KORVA_VEN.SQ_USUARIO_EXCECAO_HORARIO", "KORVA_VEN.USUARIO_EXCECAO_HORARIO",
     "ID_USUARIO_EXCECAO_HORARIO"},
    {"KORVA_VEN.SQ_USUARIO_FORMA_EXPEDICAO", "KORVA_VEN.USUARIO_FORMA_EXPEDICAO",
     "ID_USUARIO_FORMA_EXPEDICAO"},
    {"KORVA_VEN.SEQ_PARAMETROS_FORNECEDOR_UF", "KORVA_VEN.PARAMETROS_FORNECEDOR_UF",
     "ID_PARAMETROS_FORNECEDOR_UF"},
}};

constexpr std::string_view kChangeLogTrigger = "TRG_PARAMETROS_LOG_DANFE";

// The log's triggers as the schema's scripts create them.
std::vector<std::string> changeLogTriggers() {
  // Matched by substring, so every trigger whose normalized text contains TRG_PARAMETROS_LOG_DANFE
  // is taken, in script order, keeping its original text with comments. All embedded scripts are
  // split again on each call.
  std::vector<std::string> triggers;
  for (const SqlScript& script : embeddedScripts()) {
    for (std::string& statement : splitStatements(script.text)) {
      const std::string text = normalized(statement);
      if (startsTrigger(text) && text.find(kChangeLogTrigger) != std::string::npos) {
        triggers.push_back(std::move(statement));
      }
    }
  }
  return triggers;
}

// What each version added, for files made by earlier builds. A step's statements are those of
// the scripts that create the same objects in a new file.
std::vector<Migration> knownMigrations() {
  // openSchema runs every entry whose fromVersion equals a step, in this vector's order.
  return {
      // 1 -> 2: the dictionary view of the procedures (server/server.sql).
      {1,
       {"CREATE VIEW ALL_PROCEDURES AS\n"
        "  SELECT P.OWNER, P.OBJECT_NAME, P.PROCEDURE_NAME FROM \"KORVA$PROCEDURES\" P"}},
      // 2 -> 3: the change log of the DANFE text (schema/korva_ven.sql).
      {2, changeLogStatements()},
  };
}

}  // namespace

std::string SchemaDefinition::fingerprint() const {
  // The version seeds the hash, then each normalized statement of each script follows with a ';'
  // after it, so splitting one statement into two changes the hash. Script order and letter case
  // count; comments, blank runs and script names do not. The result is 16 lower-case hex digits,
  // the width of the FINGERPRINT column.
  std::uint64_t hash = fnv1a(std::to_string(version));
  for (const auto& script : scripts) {
    for (const auto& statement : splitStatements(script.text)) {
      hash = fnv1a(normalized(statement), hash);
      hash = fnv1a(";", hash);
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

const SchemaDefinition& currentSchema() {
  // Built on first call and then shared; C++ runs the initialization of this local static once,
  // even with concurrent callers.
  static const SchemaDefinition schema{kSchemaVersion, embeddedScripts(), knownMigrations()};
  return schema;
}

std::vector<std::string> splitStatements(std::string_view script) {
  std::vector<std::string> statements;
  std::size_t start = 0;
  // Pieces come from the original script, so comments inside a statement survive and only outer
  // blanks are trimmed; a piece holding only blanks or comments is dropped.
  auto flush = [&](std::size_t end) {
    std::string_view piece = script.substr(start, end - start);
    if (!normalized(piece).empty()) {
      const auto first = piece.find_first_not_of(" \t\r\n");
      const auto last = piece.find_last_not_of(" \t\r\n");
      statements.emplace_back(piece.substr(first, last - first + 1));
    }
    start = end + 1;
  };
  scanSql(script, [&](std::size_t i, char c, Context ctx) {
    if (ctx != Context::Code || c != ';') return;
    const std::string_view sofar = script.substr(start, i - start);
    // A trigger body holds statements of its own; the trigger ends at "END;".
    if (startsTrigger(normalized(sofar)) && !endsWithEnd(sofar)) return;
    flush(i);
  });
  // Picks up a last statement that has no closing ';'.
  flush(script.size());
  return statements;
}

int schemaVersion(db::DriverConnection& connection) {
  // Needs the exact table name; with the table present but no row the result is also 0.
  for (const auto& name : tableNames(connection)) {
    if (name != kVersionTable) continue;
    auto statement = connection.prepare("SELECT VERSION FROM \"KORVA$SCHEMA_VERSION\"");
    return statement->next() ? static_cast<int>(statement->column(0).asInteger()) : 0;
  }
  return 0;
}

SchemaStatus checkSchema(db::DriverConnection& connection, const SchemaDefinition& schema) {
  SchemaStatus status;
  bool hasVersionTable = false;
  bool hasOwnObjects = false;
  for (const auto& name : tableNames(connection)) {
    if (name == kVersionTable) hasVersionTable = true;
    if (!isEngineObject(name)) hasOwnObjects = true;
  }
  const std::string current = std::to_string(schema.version);
  // With no version table, only non-engine objects make the file Foreign; a file holding only
  // engine objects keeps the default Empty with an empty message.
  if (!hasVersionTable) {
    if (hasOwnObjects) {
      status.state = SchemaState::Foreign;
      status.message =
          "O banco de dados não foi criado por este sistema: falta o registro da versão do "
          "esquema. Crie um novo banco de dados (korva-host --create-demo ARQUIVO).";
    }
    return status;
  }

  auto statement = connection.prepare("SELECT VERSION, FINGERPRINT FROM \"KORVA$SCHEMA_VERSION\"");
  if (!statement->next()) {
    status.state = SchemaState::Foreign;
    status.message =
        "O registro da versão do esquema está vazio: o banco de dados não pode ser usado. Crie "
        "um novo banco de dados (korva-host --create-demo ARQUIVO).";
    return status;
  }
  status.fileVersion = static_cast<int>(statement->column(0).asInteger());
  const std::string fingerprint = statement->column(1).asText();
  const std::string file = std::to_string(status.fileVersion);

  // Versions are compared first and the fingerprint only when they are equal, so an older file is
  // Older whatever its fingerprint.
  if (status.fileVersion > schema.version) {
    status.state = SchemaState::Newer;
    status.message = "O banco de dados foi criado por uma versão mais nova do sistema (esquema " +
                     file + "); esta versão trabalha com o esquema " + current +
                     ". Atualize o sistema para abrir este banco de dados.";
  } else if (status.fileVersion < schema.version) {
    status.state = SchemaState::Older;
    status.upgradable = hasMigrationChain(schema, status.fileVersion);
    status.message =
        status.upgradable
            ? "O banco de dados está no esquema " + file + " e será atualizado para o esquema " +
                  current + "."
            : "O banco de dados foi criado por uma versão antiga do sistema (esquema " + file +
                  ") que não pode ser atualizada para o esquema " + current +
                  ". Crie um novo banco de dados (korva-host --create-demo ARQUIVO).";
  } else if (fingerprint != schema.fingerprint()) {
    status.state = SchemaState::Altered;
    status.message = "O banco de dados foi criado por outra compilação do esquema " + file +
                     " (assinatura " + fingerprint + ", esperada " + schema.fingerprint() +
                     "). Crie um novo banco de dados (korva-host --create-demo ARQUIVO).";
  } else {
    status.state = SchemaState::Current;
  }
  return status;
}

void createSchema(db::DriverConnection& connection, const SchemaDefinition& schema) {
  const SchemaStatus status = checkSchema(connection, schema);
  // Only Empty is accepted, so a version table, even without a row, makes creation refuse.
  if (status.state != SchemaState::Empty) {
    throw Error("O esquema do ERP só pode ser criado em um banco de dados vazio.");
  }
  inTransaction(connection, [&] {
    for (const auto& script : schema.scripts) {
      for (const auto& statement : splitStatements(script.text)) {
        // The first failing statement aborts everything with the script name and the statement's
        // start in the message.
        try {
          execute(connection, statement);
        } catch (const std::exception& e) {
          throw DatabaseError(script.name + ": " + e.what() + " [" + firstLine(statement) + "]");
        }
      }
    }
    // Created last and in the same transaction, so a file whose scripts failed gets no version
    // row.
    execute(connection,
            "CREATE TABLE \"KORVA$SCHEMA_VERSION\" (VERSION NUMBER(6) NOT NULL, "
            "FINGERPRINT VARCHAR2(16) NOT NULL, CREATED DATE, UPGRADED DATE)");
    writeVersionRow(connection, schema, false);
  });
}

void openSchema(db::DriverConnection& connection, const SchemaDefinition& schema) {
  const SchemaStatus status = checkSchema(connection, schema);
  // An Older file without a migration chain falls through to the refusing cases; only an
  // upgradable Older file reaches the migration loop.
  switch (status.state) {
    case SchemaState::Current:
      return;
    case SchemaState::Empty:
      throw DatabaseError(
          "O banco de dados está vazio: não contém o esquema do ERP. Crie um novo banco de dados "
          "(korva-host --create-demo ARQUIVO).");
    case SchemaState::Older:
      if (status.upgradable) break;
      [[fallthrough]];
    case SchemaState::Newer:
    case SchemaState::Altered:
    case SchemaState::Foreign:
      throw DatabaseError(status.message);
  }
  inTransaction(connection, [&] {
    // Steps go one version at a time from the file's version; a failing statement names its step,
    // e.g. "Atualização do esquema 2 para 3".
    for (int v = status.fileVersion; v < schema.version; ++v) {
      for (const auto& migration : schema.migrations) {
        if (migration.fromVersion != v) continue;
        for (const auto& statement : migration.statements) {
          try {
            execute(connection, statement);
          } catch (const std::exception& e) {
            throw DatabaseError("Atualização do esquema " + std::to_string(v) + " para " +
                                std::to_string(v + 1) + ": " + e.what());
          }
        }
      }
    }
    // Written only after every step ran, with this schema's version and fingerprint.
    writeVersionRow(connection, schema, true);
  });
}

std::vector<std::string> changeLogStatements() {
  // The triggers come first, then one upsert on KORVA$SEQUENCES. SQLite needs a WHERE on an INSERT
  // ... SELECT carrying ON CONFLICT to parse it, hence WHERE 1 = 1; the two-argument MAX never
  // lowers the counter. Example: LAST_VALUE 10 with largest log key 7 keeps 10; an empty log gives
  // 0 through COALESCE.
  std::vector<std::string> statements = changeLogTriggers();
  // Keys go on after those already in the log (hand-made or older history).
  statements.push_back(
      "INSERT INTO \"KORVA$SEQUENCES\" (NAME, LAST_VALUE)\n"
      "SELECT 'KORVA.SQ_PARAMETRO_LOG', COALESCE(MAX(ID_PARAMETRO_LOG), 0)\n"
      "  FROM \"KORVA.PARAMETRO_LOG\" WHERE 1 = 1\n"
      "    ON CONFLICT (NAME) DO UPDATE SET LAST_VALUE = MAX(LAST_VALUE,\n"
      "       (SELECT COALESCE(MAX(ID_PARAMETRO_LOG), 0) FROM \"KORVA.PARAMETRO_LOG\"))");
  return statements;
}

std::vector<std::string> dropChangeLogStatements() {
  // IF EXISTS lets these run on a file where the triggers are already gone.
  return {"DROP TRIGGER IF EXISTS \"KORVA_VEN.TRG_PARAMETROS_LOG_DANFE_INS\"",
          "DROP TRIGGER IF EXISTS \"KORVA_VEN.TRG_PARAMETROS_LOG_DANFE_UPD\""};
}

std::span<const SequenceKey> schemaSequences() {
  // A view of the constant array, valid for the whole run.
  return kSequences;
}

void registerSequences(db::sqlite::RoutineRegistry& registry) {
  for (const auto& key : kSequences) registry.addSequence(key.sequence);
}

}  // namespace korva::erp
