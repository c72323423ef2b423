/*
 * Turns one Oracle statement into the text and metadata the embedded engine runs: a plain SQL
 * statement, a SET ROLE, or a BEGIN ... END block split into steps. translate builds a Translator,
 * which tokenizes the input once in its constructor and dispatches in run. translateRange does
 * most of the work: it maps each source token to output tokens and resolves names through the
 * routine registry and the environment's tables. It then adds TO_NUMBER wrappers and column
 * aliases as insertions placed through a source-to-output index map, and finally rewrites ||
 * chains with ConcatRewriter. Parameter keys, the NEXTVAL statement id and the lazily read column
 * kinds are per-Translator state shared by every range it translates, while maskSecrets works on
 * its own.
 */
#include "platform/db/sqlite/translator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

#include "platform/core/errors.h"
#include "platform/db/sqlite/tokenizer.h"

namespace korva::db::sqlite {

namespace {

// Prefixes that isKnownSchema accepts. A dotted name whose first part is one of these is resolved
// as a registered routine or a schema-qualified table, never as alias.column.
constexpr std::array<std::string_view, 10> kSchemas = {
    "KORVA",     "KORVA_VEN", "KORVA_FIN", "KORVA_MAT", "KORVA_FIS",
    "KORVA_GER", "KORVA_RH",  "KORVA_PCP", "KORVA_FRO", "KORVA_NFE"};

// Words after which SYSDATE/USER stand for the function and not for a column alias, and which
// never start an operand of `||`.
constexpr std::array<std::string_view, 44> kKeywords = {
    "SELECT", "FROM",   "WHERE",  "AND",    "OR",     "NOT",       "ON",     "BY",      "WHEN",
    "THEN",   "ELSE",   "SET",    "VALUES", "IN",     "IS",        "LIKE",   "BETWEEN", "DISTINCT",
    "HAVING", "CASE",   "RETURN", "ALL",    "ANY",    "SOME",      "EXISTS", "ESCAPE",  "UNION",
    "AS",     "INTO",   "JOIN",   "USING",  "EXCEPT", "INTERSECT", "MINUS",  "END",     "ORDER",
    "GROUP",  "INSERT", "UPDATE", "DELETE", "WITH",   "UNIQUE",    "PRIOR",  "DEFAULT"};

// Linear, case-insensitive scan of kKeywords. It decides both whether a word can start or end an
// operand and whether a word before SYSDATE/USER makes them an alias.
bool isKeyword(std::string_view word) {
  for (std::string_view k : kKeywords) {
    if (equalsIgnoreCase(word, k)) return true;
  }
  return false;
}

// Always throws, so callers need no return path after it; the construct text is appended to a
// fixed message.
[[noreturn]] void unsupported(std::string_view construct) {
  throw DatabaseError("Construção SQL não suportada pelo banco embutido: " +
                      std::string(construct));
}

// Doubles every embedded double quote, so a"b becomes "a""b" and the result is one quoted
// identifier.
std::string quoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// Same doubling for single quotes: O'Neil becomes 'O''Neil'.
std::string quoteString(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

// A token of the translated text.
struct Out {
  // Unlike Token, an Out owns its text, because translated pieces such as ?3, NULL or a quoted
  // function name do not exist in the source.
  TokenKind kind;
  std::string text;
  bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
  bool is(std::string_view s) const { return kind == TokenKind::Symbol && text == s; }
  bool isWord(std::string_view w) const {
    return kind == TokenKind::Word && equalsIgnoreCase(text, w);
  }
};

// Sentinel meaning "no token"; prevSig, match_, caseEnd and operandEnd all report absence with it.
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Rewrites `a || b || c` as the Oracle concatenation (NULL counts as empty text, and an empty
// result is NULL), keeping every other token as it is.
class ConcatRewriter {
 public:
  // Pairs each "(" with its ")" using a stack; an unmatched "(" keeps npos and a stray ")" is
  // ignored. Only a reference to t is kept, so the vector must outlive the rewriter, as it does in
  // translateRange.
  explicit ConcatRewriter(const std::vector<Out>& t) : t_(t), match_(t.size(), npos) {
    std::vector<std::size_t> stack;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i].is("(")) {
        stack.push_back(i);
      } else if (t[i].is(")") && !stack.empty()) {
        match_[stack.back()] = i;
        stack.pop_back();
      }
    }
  }

  // Walks [b, e) and, at each significant token that starts an operand followed by ||, collects
  // the whole chain and emits one call with every operand emitted recursively, so chains nested
  // inside parentheses are rewritten too. Example: 'A' || X || 'B' becomes the quoted concat
  // function applied to ('A', X, 'B'). Spaces and comments between operands and || are dropped.
  std::string emit(std::size_t b, std::size_t e) const {
    std::string out;
    std::size_t i = b;
    while (i < e) {
      const Out& tok = t_[i];
      if (!tok.significant()) {
        out += tok.text;
        ++i;
        continue;
      }
      const std::size_t prev = prevSig(i, b);
      // A sign starts an operand only where the previous token cannot end one. In `a - b`, the
      // token before "-" is a, which ends an operand, so that minus is binary and no operand
      // starts at it.
      const bool unary = prev == npos || !endsOperand(t_[prev]);
      const std::size_t end = operandEnd(i, e, unary);
      if (end != npos) {
        std::size_t k = nextSig(end, e);
        if (k < e && t_[k].is("||")) {
          std::vector<std::pair<std::size_t, std::size_t>> operands{{i, end}};
          while (k < e && t_[k].is("||")) {
            const std::size_t s = nextSig(k + 1, e);
            // Operands after || may begin with a sign, since || itself never ends an operand.
            const std::size_t oe = s < e ? operandEnd(s, e, true) : npos;
            // An operand that cannot be delimited ends the chain there; any remaining || and its
            // right side are copied as plain tokens.
            if (oe == npos) break;
            operands.emplace_back(s, oe);
            k = nextSig(oe, e);
          }
          // Fewer than two operands means nothing after the first || could be parsed, so the
          // current token is copied unchanged below.
          if (operands.size() >= 2) {
            out += quoteName(kConcatFunction);
            out += '(';
            for (std::size_t n = 0; n < operands.size(); ++n) {
              if (n) out += ", ";
              out += emit(operands[n].first, operands[n].second);
            }
            out += ')';
            // Resumes after the last operand; the skipped tokens were already emitted inside the
            // call.
            i = operands.back().second;
            continue;
          }
        }
      }
      out += tok.text;
      ++i;
    }
    return out;
  }

 private:
  // END counts as ending an operand because it closes CASE ... END; every other keyword does not.
  static bool endsOperand(const Out& t) {
    switch (t.kind) {
      case TokenKind::Number:
      case TokenKind::String:
      case TokenKind::Bind:
      case TokenKind::QuotedName:
        return true;
      case TokenKind::Word:
        return !isKeyword(t.text) || equalsIgnoreCase(t.text, "END");
      case TokenKind::Symbol:
        return t.text == ")";
      default:
        return false;
    }
  }

  // Returns e when only spaces or comments remain.
  std::size_t nextSig(std::size_t i, std::size_t e) const {
    while (i < e && !t_[i].significant()) ++i;
    return i;
  }
  // Never looks below b; npos when there is no significant token in [b, i).
  std::size_t prevSig(std::size_t i, std::size_t b) const {
    while (i > b) {
      --i;
      if (t_[i].significant()) return i;
    }
    return npos;
  }

  // Counts CASE/END nesting from i, which holds CASE, and returns the index of the END that brings
  // depth back to zero, or npos if the range ends first.
  std::size_t caseEnd(std::size_t i, std::size_t e) const {
    int depth = 0;
    for (; i < e; ++i) {
      if (t_[i].isWord("CASE")) ++depth;
      if (t_[i].isWord("END") && --depth == 0) return i;
    }
    return npos;
  }

  // End (exclusive) of the primary expression starting at i, or npos.
  std::size_t operandEnd(std::size_t i, std::size_t e, bool unaryAllowed) const {
    // Only primaries are covered: literals, binds, parenthesized groups, signed operands, CASE ...
    // END, NULL and dotted names with an optional call. Anything else gives npos, so no chain
    // starts there.
    const Out& tok = t_[i];
    switch (tok.kind) {
      case TokenKind::Number:
      case TokenKind::String:
      case TokenKind::Bind:
        return i + 1;
      case TokenKind::Symbol: {
        if (tok.text == "(") {
          const std::size_t m = match_[i];
          // A group whose ")" lies outside the range, or is missing, is not an operand.
          return m != npos && m < e ? m + 1 : npos;
        }
        if ((tok.text == "-" || tok.text == "+") && unaryAllowed) {
          const std::size_t s = nextSig(i + 1, e);
          return s < e ? operandEnd(s, e, true) : npos;
        }
        return npos;
      }
      case TokenKind::Word:
        if (tok.isWord("CASE")) {
          const std::size_t m = caseEnd(i, e);
          return m == npos ? npos : m + 1;
        }
        if (tok.isWord("NULL")) return i + 1;
        // A keyword such as SELECT or AND can never begin an operand.
        if (isKeyword(tok.text)) return npos;
        [[fallthrough]];
      case TokenKind::QuotedName: {
        std::size_t k = i;
        // Dots must touch the parts: the check uses k + 1 and k + 2 directly, so a space around a
        // dot ends the name.
        while (k + 2 < e && t_[k + 1].is(".") &&
               (t_[k + 2].kind == TokenKind::Word || t_[k + 2].kind == TokenKind::QuotedName)) {
          k += 2;
        }
        // A call may have spaces before its "(", and then its operand ends after the matching ")".
        const std::size_t n = nextSig(k + 1, e);
        if (n < e && t_[n].is("(")) {
          const std::size_t m = match_[n];
          return m != npos && m < e ? m + 1 : npos;
        }
        return k + 1;
      }
      default:
        return npos;
    }
  }

  const std::vector<Out>& t_;
  std::vector<std::size_t> match_;
};

class Translator {
 public:
  // tokenize throws DatabaseError on unterminated strings, quoted names or comments, so a
  // Translator is never built for such text.
  Translator(std::string_view sql, TranslationEnvironment& env)
      : sql_(sql), env_(env), tokens_(tokenize(sql)) {}

  // Checks run in this order: an empty text, then Oracle-only syntax over the whole text, then
  // dispatch by the first word. result_ is moved out, so run is meant to be called once.
  Translation run() {
    const std::size_t first = nextSig(0);
    if (first == tokens_.size()) throw DatabaseError("Comando SQL vazio");
    rejectOracleOnlySyntax();
    const Token& head = tokens_[first];
    if (head.isWord("DECLARE")) unsupported("DECLARE (bloco com declarações)");
    // BEGIN TRANSACTION and similar forms fail isBlockBegin and are passed through as ordinary
    // SQL.
    if (head.isWord("BEGIN") && isBlockBegin(first)) {
      translateBlock(first);
    } else if (head.isWord("SET") && nextWordIs(first, "ROLE")) {
      translateSetRole(first);
    } else {
      result_.kind = StatementKind::Sql;
      // The per-range bind list is required by translateRange but unused for a plain statement;
      // its parameters are still recorded in result_.paramKeys.
      std::vector<int> uses;
      std::size_t end = tokens_.size();
      // A trailing ';' is accepted, as the access layer of the ERP does.
      const std::size_t last = prevSig(end);
      // Only one trailing ";" is dropped; a ";" earlier in the text stays in the statement.
      if (last != npos && tokens_[last].is(";")) end = last;
      result_.sql = translateRange(first, end, uses, result_.usesSysdate);
      result_.dateColumns = dateColumns(first, end);
    }
    return std::move(result_);
  }

 private:
  // Constructs with no meaning to the engine, wherever they stand.
  void rejectOracleOnlySyntax() const {
    // Scans every token, including those inside a block. A ":=" anywhere, or "(+)" with any spaces
    // or comments inside, rejects the whole statement.
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      const Token& t = tokens_[i];
      if (t.is(":=")) unsupported("atribuição (:=)");
      if (t.is("(")) {
        const std::size_t a = nextSig(i + 1);
        if (a < tokens_.size() && tokens_[a].is("+")) {
          const std::size_t c = nextSig(a + 1);
          if (c < tokens_.size() && tokens_[c].is(")")) unsupported("junção externa (+)");
        }
      }
    }
  }

  std::size_t nextSig(std::size_t i) const {
    while (i < tokens_.size() && !tokens_[i].significant()) ++i;
    return i;
  }
  std::size_t prevSig(std::size_t i) const {
    while (i > 0) {
      --i;
      if (tokens_[i].significant()) return i;
    }
    return npos;
  }
  // True when the next significant token is the keyword w, compared case-insensitively.
  bool nextWordIs(std::size_t i, std::string_view w) const {
    const std::size_t n = nextSig(i + 1);
    return n < tokens_.size() && tokens_[n].isWord(w);
  }

  // "BEGIN" alone, or followed by TRANSACTION and the like, is the engine's own statement.
  bool isBlockBegin(std::size_t i) const {
    // BEGIN alone, or BEGIN followed directly by ";", is also the engine's statement, not a PL/SQL
    // block.
    const std::size_t n = nextSig(i + 1);
    if (n == tokens_.size() || tokens_[n].is(";")) return false;
    const Token& t = tokens_[n];
    return !(t.isWord("TRANSACTION") || t.isWord("IMMEDIATE") || t.isWord("DEFERRED") ||
             t.isWord("EXCLUSIVE"));
  }

  // Keys are upper-cased, so :id and :ID share one index, and paramNames keeps the spelling of the
  // first occurrence. Example: ":a, :B, :A" gives keys A and B and indexes 0, 1, 0, which are
  // output as ?1 ?2 ?1. uses collects each index once per range or block step.
  int param(std::string_view name, std::vector<int>& uses) {
    std::string key = asciiUpper(name);
    int index = -1;
    for (std::size_t i = 0; i < result_.paramKeys.size(); ++i) {
      if (result_.paramKeys[i] == key) index = static_cast<int>(i);
    }
    if (index < 0) {
      index = static_cast<int>(result_.paramKeys.size());
      result_.paramKeys.push_back(std::move(key));
      result_.paramNames.emplace_back(name);
    }
    if (std::find(uses.begin(), uses.end(), index) == uses.end()) uses.push_back(index);
    return index;
  }

  // A SYSDATE/USER written as a column alias ("SELECT USER AS USER") is left alone.
  bool isAliasPosition(std::size_t i, std::size_t b) const {
    // Only tokens at or after b are considered. The word counts as an alias after AS or after
    // anything that ends an operand, as in `SELECT USER AS USER` or `SELECT x USER`.
    const std::size_t p = prevSig(i);
    if (p == npos || p < b) return false;
    const Token& t = tokens_[p];
    if (t.isWord("AS")) return true;
    switch (t.kind) {
      case TokenKind::Number:
      case TokenKind::String:
      case TokenKind::QuotedName:
      case TokenKind::Bind:
        return true;
      case TokenKind::Word:
        return !isKeyword(t.text);
      case TokenKind::Symbol:
        return t.text == ")";
      default:
        return false;
    }
  }

  // Reports the function to the environment before its quoted name is emitted in place of the
  // Oracle name.
  std::string functionCall(const RoutineRegistry::FunctionEntry& f) {
    env_.useFunction(f);
    return quoteName(f.name);
  }

  // Translates source tokens [b, e) into engine text in three passes: token-by-token translation,
  // insertions of TO_NUMBER and column aliases, then the || rewrite.
  std::string translateRange(std::size_t b, std::size_t e, std::vector<int>& uses,
                             bool& usesSysdate) {
    std::vector<Out> out;
    out.reserve(e - b);
    // at[i - b]: where the output of source token i begins (the tokens of one dotted name
    // all begin where the name does).
    std::vector<std::size_t> at(e - b + 1, npos);
    // NEXTVAL occurrences are counted per range, so each block step and each argument SELECT
    // numbers its calls on its own.
    nextvals_.clear();
    const RoutineRegistry& reg = env_.registry();
    for (std::size_t i = b; i < e; ++i) {
      // Recorded before the token is translated, so it marks where this token's output begins.
      at[i - b] = out.size();
      const Token& t = tokens_[i];
      switch (t.kind) {
        case TokenKind::Space:
        case TokenKind::Comment:
        case TokenKind::Number:
        case TokenKind::QuotedName:
          out.push_back({t.kind, std::string(t.text)});
          break;
        case TokenKind::String:
          // Oracle: the empty text is NULL.
          if (t.text == "''") {
            out.push_back({TokenKind::Word, "NULL"});
          } else {
            out.push_back({t.kind, std::string(t.text)});
          }
          break;
        case TokenKind::Bind: {
          const int index = param(t.text.substr(1), uses);
          // Binds become 1-based numbered placeholders, and repeated names reuse their number
          // through param.
          out.push_back({TokenKind::Bind, "?" + std::to_string(index + 1)});
          break;
        }
        case TokenKind::Symbol:
          // Oracle's ^= is written as <>, which the engine accepts.
          if (t.text == "^=") {
            out.push_back({TokenKind::Symbol, "<>"});
          } else {
            out.push_back({t.kind, std::string(t.text)});
          }
          break;
        case TokenKind::Word: {
          const std::size_t first = i;
          // translateWord consumes a whole dotted name, or a whole TABLE(...), and returns its
          // last index; the loop's ++i then moves past it.
          i = translateWord(i, e, out, reg, usesSysdate);
          // Every consumed token maps to where the name's output begins, so insertions aimed at
          // any of them land before the whole name.
          for (std::size_t k = first + 1; k <= i; ++k) at[k - b] = at[first - b];
          break;
        }
      }
    }
    // Sentinel entry, so an insertion after the range's last token goes to the end of the output.
    at[e - b] = out.size();
    // Must run before the insertions: nextvals_ holds output positions that shifting would
    // invalidate.
    countNextvals(out);
    std::vector<Insertion> insertions;
    typeComparisons(b, e, at, insertions);
    nameExpressionColumns(b, e, at, insertions);
    out = withInsertions(std::move(out), std::move(insertions));
    // Running the rewrite last lets an inserted TO_NUMBER( ... ) act as one call operand inside a
    // || chain.
    ConcatRewriter rewriter(out);
    return rewriter.emit(0, out.size());
  }

  // Tokens to put before the output token at `position`.
  struct Insertion {
    // An index into the output vector, not into the source tokens.
    std::size_t position;
    std::vector<Out> tokens;
  };

  // Merges the insertions into the output in one pass; a position equal to out.size() appends at
  // the end. The reserve of 4 per insertion is only a capacity hint.
  static std::vector<Out> withInsertions(std::vector<Out> out, std::vector<Insertion> insertions) {
    if (insertions.empty()) return out;
    // Several at one place keep the order in which they were made.
    std::stable_sort(
        insertions.begin(), insertions.end(),
        [](const Insertion& x, const Insertion& y) { return x.position < y.position; });
    std::vector<Out> result;
    result.reserve(out.size() + insertions.size() * 4);
    std::size_t next = 0;
    for (std::size_t i = 0; i <= out.size(); ++i) {
      while (next < insertions.size() && insertions[next].position == i) {
        for (Out& t : insertions[next].tokens) result.push_back(std::move(t));
        ++next;
      }
      if (i < out.size()) result.push_back(std::move(out[i]));
    }
    return result;
  }

  // Appends ", " as two output tokens.
  static void comma(std::vector<Out>& out) {
    out.push_back({TokenKind::Symbol, ","});
    out.push_back({TokenKind::Space, " "});
  }

  // One NEXTVAL per row: every call learns how many times its sequence is written in the
  // statement, so that the occurrences of one row share one value.
  void countNextvals(std::vector<Out>& out) const {
    // For each recorded call, writes into its placeholder the number of calls on the same
    // sequence. Example: two NEXTVALs of S and one of T give 2 to both S calls and 1 to the T
    // call.
    for (const auto& [position, sequence] : nextvals_) {
      int count = 0;
      for (const auto& other : nextvals_) count += other.second == sequence ? 1 : 0;
      out[position].text = std::to_string(count);
    }
  }

  // ---- number compared with text --------------------------------------------------------

  enum class Operand { Unknown, Number, Text, Bind };

  // Inclusive source token range of one operand, with its guessed type.
  struct Primary {
    std::size_t first = npos, last = npos;  // source tokens
    Operand type = Operand::Unknown;
  };

  // An operand next to one of these is part of a larger expression, so it is not typed and the
  // comparison is left alone.
  static bool isArithmetic(const Token& t) {
    return t.is("||") || t.is("+") || t.is("-") || t.is("*") || t.is("/");
  }

  // Fixed lists of names; any other function gives Unknown.
  Operand functionType(std::string_view name) const {
    static constexpr std::string_view kNumber[] = {"TO_NUMBER", "LENGTH", "INSTR", "COUNT", "SUM",
                                                   "AVG",       "ABS",    "MOD",   "ROUND", "SIGN"};
    static constexpr std::string_view kText[] = {"TO_CHAR", "SUBSTR", "UPPER", "LOWER", "TRIM",
                                                 "LTRIM",   "RTRIM",  "LPAD",  "RPAD",  "REPLACE"};
    for (std::string_view n : kNumber) {
      if (equalsIgnoreCase(name, n)) return Operand::Number;
    }
    for (std::string_view n : kText) {
      if (equalsIgnoreCase(name, n)) return Operand::Text;
    }
    return Operand::Unknown;
  }

  // The type of a call of the function named at `name`, whose "(" is at `open`. NVL has the
  // type of its first argument.
  Operand callType(std::size_t name, std::size_t open) {
    // For NVL, the first argument must be a dotted word name or a single literal directly followed
    // by ","; otherwise the type is Unknown. A bind as the first argument also gives Unknown.
    if (!tokens_[name].isWord("NVL")) return functionType(tokens_[name].text);
    const std::size_t first = nextSig(open + 1);
    if (first >= tokens_.size()) return Operand::Unknown;
    std::size_t last = first;
    if (tokens_[first].kind == TokenKind::Word) {
      while (last + 2 < tokens_.size() && tokens_[last + 1].is(".") &&
             tokens_[last + 2].kind == TokenKind::Word) {
        last += 2;
      }
    }
    const std::size_t after = nextSig(last + 1);
    if (after >= tokens_.size() || !tokens_[after].is(",")) return Operand::Unknown;
    if (tokens_[first].kind == TokenKind::Word) return nameType(first, last);
    const Operand type = singleType(tokens_[first]);
    return type == Operand::Bind ? Operand::Unknown : type;
  }

  // The type of the dotted name tokens_[first..last] used as a value.
  Operand nameType(std::size_t first, std::size_t last) {
    // Columns are looked up by their last part only, so T.COL and COL get the same kind.
    const std::string lastPart = asciiUpper(tokens_[last].text);
    if (first != last) {
      // Sequence values are numbers.
      if (lastPart == "NEXTVAL" || lastPart == "CURRVAL") return Operand::Number;
      // Any other schema-qualified name is a routine or a table reference, whose type is not known
      // here.
      if (isKnownSchema(tokens_[first].text)) return Operand::Unknown;  // a routine
    } else if (isKeyword(lastPart) || lastPart == "SYSDATE" || lastPart == "NULL") {
      return Operand::Unknown;
    } else if (lastPart == "USER") {
      return Operand::Text;
    }
    switch (columnKind(lastPart)) {
      case ColumnKind::Number:
        return Operand::Number;
      case ColumnKind::Text:
        return Operand::Text;
      default:
        return Operand::Unknown;
    }
  }

  // The empty literal '' is NULL in Oracle, so it has no type.
  Operand singleType(const Token& t) const {
    switch (t.kind) {
      case TokenKind::Number:
        return Operand::Number;
      case TokenKind::String:
        return t.text == "''" ? Operand::Unknown : Operand::Text;  // '' is NULL
      case TokenKind::Bind:
        return Operand::Bind;
      default:
        return Operand::Unknown;
    }
  }

  // The operand that ends just before the operator at `op`, when it is a whole operand.
  std::optional<Primary> operandBefore(std::size_t op, std::size_t b) {
    // Walks backward from the operator to the start of the operand before it, without going below
    // b.
    const std::size_t last = prevSig(op);
    if (last == npos || last < b) return std::nullopt;
    Primary p{last, last, Operand::Unknown};
    const Token& t = tokens_[last];
    if (t.kind == TokenKind::Word) {
      // Extends over preceding "word ." pairs, so in A.B.C = 1 the operand starts at A.
      while (true) {
        const std::size_t dot = prevSig(p.first);
        if (dot == npos || dot < b || !tokens_[dot].is(".")) break;
        const std::size_t name = prevSig(dot);
        if (name == npos || name < b || tokens_[name].kind != TokenKind::Word) break;
        p.first = name;
      }
      p.type = nameType(p.first, p.last);
    } else if (t.is(")")) {
      // Finds the matching "("; reaching b without a match gives nullopt. tokens_[k] is tested
      // before the k == b check, so b itself is examined.
      int depth = 0;
      std::size_t k = last;
      for (;; --k) {
        if (tokens_[k].is(")")) ++depth;
        if (tokens_[k].is("(") && --depth == 0) break;
        if (k == b) return std::nullopt;
      }
      // The "(" must follow a non-keyword word that is not itself dotted. A bare group or a
      // schema.package call yields nullopt.
      const std::size_t name = prevSig(k);
      if (name == npos || name < b || tokens_[name].kind != TokenKind::Word ||
          isKeyword(tokens_[name].text)) {
        return std::nullopt;  // a group: its type is not looked into
      }
      const std::size_t dot = prevSig(name);
      if (dot != npos && dot >= b && tokens_[dot].is(".")) return std::nullopt;
      p.first = name;
      p.type = callType(name, k);
    } else {
      p.type = singleType(t);
    }
    // In `A + B = 1`, B is only part of the left side, so the operator before it rejects the
    // operand.
    const std::size_t before = prevSig(p.first);
    if (before != npos && before >= b && isArithmetic(tokens_[before])) return std::nullopt;
    return p;
  }

  // The operand that starts just after the operator at `op`, when it is a whole operand.
  std::optional<Primary> operandAfter(std::size_t op, std::size_t e) {
    // Mirrors operandBefore, but a dotted name followed by "(" is a routine call and is not typed.
    const std::size_t first = nextSig(op + 1);
    if (first >= e) return std::nullopt;
    Primary p{first, first, Operand::Unknown};
    const Token& t = tokens_[first];
    if (t.kind == TokenKind::Word) {
      while (p.last + 2 < e && tokens_[p.last + 1].is(".") &&
             tokens_[p.last + 2].kind == TokenKind::Word) {
        p.last += 2;
      }
      const std::size_t open = nextSig(p.last + 1);
      if (open < e && tokens_[open].is("(")) {
        if (p.last != first || isKeyword(t.text)) return std::nullopt;
        int depth = 0;
        std::size_t k = open;
        for (; k < e; ++k) {
          if (tokens_[k].is("(")) ++depth;
          if (tokens_[k].is(")") && --depth == 0) break;
        }
        // A call not closed inside the range is not a whole operand.
        if (k >= e) return std::nullopt;
        p.last = k;
        p.type = callType(first, open);
      } else {
        p.type = nameType(p.first, p.last);
      }
    } else {
      p.type = singleType(t);
    }
    const std::size_t after = nextSig(p.last + 1);
    // In `X = 1 + Y`, the "+" after 1 means the right side is not a single operand.
    if (after < e && isArithmetic(tokens_[after])) return std::nullopt;
    return p;
  }

  // Oracle compares a number with a text by converting the text to a number (ORA-01722 when
  // it is none). The types come from literals, declared column types and a few functions; a
  // bound value compared with a number converts too. Assignments of UPDATE ... SET are left
  // to the column.
  void typeComparisons(std::size_t b, std::size_t e, const std::vector<std::size_t>& at,
                       std::vector<Insertion>& insertions) {
    // depth tracks parentheses so that the assignments of a SET list are only skipped at that
    // list's own level.
    int depth = 0;
    std::vector<int> setDepths;  // depths at which a SET list is open
    for (std::size_t i = b; i < e; ++i) {
      const Token& t = tokens_[i];
      if (t.is("(")) ++depth;
      if (t.is(")")) --depth;
      if (t.isWord("SET")) setDepths.push_back(depth);
      // The WHERE at the SET's depth ends the assignments; comparisons in that WHERE are typed
      // again.
      if (t.isWord("WHERE") && !setDepths.empty() && setDepths.back() == depth) {
        setDepths.pop_back();
      }
      if (t.kind != TokenKind::Symbol) continue;
      // ^= is included because source tokens are examined here, not the translated ones.
      const bool comparison = t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "^=" ||
                              t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=";
      if (!comparison) continue;
      if (t.text == "=" && !setDepths.empty() && setDepths.back() == depth) continue;
      const auto left = operandBefore(i, b);
      const auto right = operandAfter(i, e);
      if (!left || !right) continue;
      const Primary* convert = nullptr;
      // Only number versus text or bind is converted, on the non-number side. Example: NUM_COL =
      // '12' becomes NUM_COL = TO_NUMBER('12'), and :p = NUM_COL becomes TO_NUMBER(?1) = NUM_COL.
      // Text with text, or any Unknown side, stays as written.
      if (left->type == Operand::Number &&
          (right->type == Operand::Text || right->type == Operand::Bind)) {
        convert = &*right;
      } else if (right->type == Operand::Number &&
                 (left->type == Operand::Text || left->type == Operand::Bind)) {
        convert = &*left;
      }
      if (!convert) continue;
      // Positions come from the at map: "TO_NUMBER(" goes where the operand's output begins and
      // ")" where the output of the next source token begins.
      insertions.push_back(
          {at[convert->first - b], {{TokenKind::Word, "TO_NUMBER"}, {TokenKind::Symbol, "("}}});
      insertions.push_back({at[nextTokenAfter(convert->last, e) - b], {{TokenKind::Symbol, ")"}}});
    }
  }

  // The index just after the last source token of a primary, where its output ends.
  std::size_t nextTokenAfter(std::size_t last, std::size_t e) const {
    // Clamped to e so that the sentinel entry at[e - b] is used when the primary ends the range;
    // for example, last == e - 1 gives e.
    return std::min(last + 1, e);
  }

  // ---- column names of expressions ------------------------------------------------------

  // Oracle names a select item without an alias after its text: upper case, blanks dropped
  // (`NVL(A,B)`, `SYSDATE`, `USER`), and an outer query can select it by that name. Plain
  // columns keep their own names.
  void nameExpressionColumns(std::size_t b, std::size_t e, const std::vector<std::size_t>& at,
                             std::vector<Insertion>& insertions) {
    // Visits every SELECT in the range, subqueries included.
    for (std::size_t s = b; s < e; ++s) {
      if (!tokens_[s].isWord("SELECT")) continue;
      for (const auto& item : selectItems(s, e)) {
        // An item whose expression is shorter than the item has its own alias.
        if (expressionLength(item) != item.size()) continue;  // aliased
        const std::optional<std::string> name = oracleColumnName(item);
        if (!name) continue;
        // Adds ` AS "NAME"` right after the item, before the comma or clause word that follows it.
        insertions.push_back({at[nextTokenAfter(item.back(), e) - b],
                              {{TokenKind::Space, " "},
                               {TokenKind::Word, "AS"},
                               {TokenKind::Space, " "},
                               {TokenKind::QuotedName, quoteName(*name)}}});
      }
    }
  }

  // The name Oracle gives an unaliased select item, or nullopt when the engine already names
  // it so (a column, `*`).
  std::optional<std::string> oracleColumnName(const std::vector<std::size_t>& item) const {
    // A plain dotted name alternates names and dots and has an odd length, such as A, A.B or
    // A.B.C.
    const Token& last = tokens_[item.back()];
    if (last.is("*")) return std::nullopt;
    bool dottedName = true;
    for (std::size_t k = 0; k < item.size(); ++k) {
      const Token& t = tokens_[item[k]];
      const bool expected =
          k % 2 == 0 ? t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName : t.is(".");
      if (!expected) dottedName = false;
    }
    if (dottedName && item.size() % 2 == 1) {
      const std::string lastPart = asciiUpper(last.text);
      // A single quoted name or an ordinary column keeps its own name. Only SYSDATE and USER,
      // which become calls, need one.
      if (item.size() == 1) {
        if (last.kind == TokenKind::QuotedName) return std::nullopt;
        if (lastPart != "SYSDATE" && lastPart != "USER") return std::nullopt;
        return lastPart;
      }
      // seq.NEXTVAL is named NEXTVAL or CURRVAL, after its last part.
      if (lastPart == "NEXTVAL" || lastPart == "CURRVAL") return lastPart;
      // The item's tokens include the dots, so full is written like SCHEMA.PKG.F. It is named only
      // when it is a registered function, because then it is translated to a call.
      if (!isKnownSchema(tokens_[item.front()].text)) return std::nullopt;  // alias.column
      std::string full;
      for (std::size_t k : item) full += asciiUpper(tokens_[k].text);
      if (!env_.registry().findFunction(full)) return std::nullopt;  // schema.table.column
      return full;
    }
    // Other expressions are named by their significant tokens upper-cased and joined without
    // spaces, with quoted names kept as written: `nvl(a, b)` gives NVL(A,B).
    std::string name;
    for (std::size_t k = item.front(); k <= item.back(); ++k) {
      const Token& t = tokens_[k];
      if (!t.significant()) continue;
      name += t.kind == TokenKind::QuotedName ? std::string(t.text) : asciiUpper(t.text);
    }
    return name;
  }

  // Translates the name starting at token i (a word, possibly dotted); returns the index of
  // its last token.
  std::size_t translateWord(std::size_t i, std::size_t e, std::vector<Out>& out,
                            const RoutineRegistry& reg, bool& usesSysdate) {
    // Only unquoted words join the dotted name here; a quoted part ends it.
    std::vector<std::string> parts{asciiUpper(tokens_[i].text)};
    std::size_t last = i;
    while (last + 2 < e && tokens_[last + 1].is(".") && tokens_[last + 2].kind == TokenKind::Word) {
      last += 2;
      parts.push_back(asciiUpper(tokens_[last].text));
    }
    const std::size_t after = nextSig(last + 1);
    const bool call = after < e && tokens_[after].is("(");
    auto joined = [&](std::size_t count) {
      std::string name;
      for (std::size_t k = 0; k < count; ++k) {
        if (k) name += '.';
        name += parts[k];
      }
      return name;
    };

    // The sequence name is every part but the last, and it must be registered or translation
    // fails.
    if (parts.size() >= 2 && (parts.back() == "NEXTVAL" || parts.back() == "CURRVAL")) {
      const std::string sequence = joined(parts.size() - 1);
      if (!reg.findSequence(sequence)) {
        throw DatabaseError("A sequência " + sequence + " não existe");
      }
      const bool next = parts.back() == "NEXTVAL";
      // A NEXTVAL marks the statement as writing, even inside a SELECT.
      if (next) result_.needsWrite = true;
      out.push_back({TokenKind::QuotedName, quoteName(next ? kNextvalFunction : kCurrvalFunction)});
      out.push_back({TokenKind::Symbol, "("});
      out.push_back({TokenKind::String, quoteString(sequence)});
      if (next) {
        // (sequence, statement, occurrence, occurrences): the count is filled in at the end.
        static std::atomic<std::int64_t> statements{0};
        if (statementId_ == 0) statementId_ = ++statements;
        // 0-based index among earlier NEXTVAL calls of the same sequence in this range. Example:
        // S.NEXTVAL, S.NEXTVAL get 0 and 1, and both later get the count 2.
        int occurrence = 0;
        for (const auto& n : nextvals_) occurrence += n.second == sequence ? 1 : 0;
        comma(out);
        out.push_back({TokenKind::Number, std::to_string(statementId_)});
        comma(out);
        out.push_back({TokenKind::Number, std::to_string(occurrence)});
        comma(out);
        // Records the index of the placeholder "1" before pushing it, so countNextvals can
        // overwrite it.
        nextvals_.emplace_back(out.size(), sequence);
        out.push_back({TokenKind::Number, "1"});
      }
      out.push_back({TokenKind::Symbol, ")"});
      return last;
    }

    if (parts.size() == 1) {
      const std::string& w = parts[0];
      // A bare SYSDATE or USER, neither called nor in alias position, becomes a call with empty
      // parentheses.
      if ((w == "SYSDATE" || w == "USER") && !call && !isAliasPosition(i, 0)) {
        if (w == "SYSDATE") usesSysdate = true;
        // A column default must be an expression in parentheses: DEFAULT SYSDATE.
        const std::size_t p = prevSig(i);
        // Example: DEFAULT SYSDATE becomes DEFAULT (SYSDATE()).
        const bool inDefault = p != npos && tokens_[p].isWord("DEFAULT");
        if (inDefault) out.push_back({TokenKind::Symbol, "("});
        out.push_back({TokenKind::Word, w});
        out.push_back({TokenKind::Symbol, "("});
        out.push_back({TokenKind::Symbol, ")"});
        if (inDefault) out.push_back({TokenKind::Symbol, ")"});
        return last;
      }
      // Oracle's MINUS is the engine's EXCEPT.
      if (w == "MINUS") {
        out.push_back({TokenKind::Word, "EXCEPT"});
        return last;
      }
      if (w == "ROWNUM") unsupported("ROWNUM");
      if (w == "CONNECT" && nextWordIs(i, "BY")) unsupported("CONNECT BY");
      if (w == "RETURNING") unsupported("RETURNING ... INTO");
      if (w == "MERGE") unsupported("MERGE");
      if (w == "FOR" && nextWordIs(i, "UPDATE")) unsupported("FOR UPDATE");
      // `after` is the index of the "(" that follows TABLE.
      if (w == "TABLE" && call) return tableFunction(after, e, out);
      if (w == "SEQUENCE" && i > 0) {
        const std::size_t p = prevSig(i);
        if (p != npos && tokens_[p].isWord("CREATE")) unsupported("CREATE SEQUENCE");
      }
      // Only registered functions are renamed. Built-ins, columns and keywords are copied
      // upper-cased.
      if (call) {
        if (const auto* f = reg.findFunction(w)) {
          out.push_back({TokenKind::QuotedName, functionCall(*f)});
          return last;
        }
      }
      out.push_back({TokenKind::Word, w});
      return last;
    }

    const std::string full = joined(parts.size());
    if (isKnownSchema(parts[0])) {
      if (const auto* f = reg.findFunction(full)) {
        out.push_back({TokenKind::QuotedName, functionCall(*f)});
        // A registered schema function written without parentheses gets an empty argument list.
        if (!call) {
          out.push_back({TokenKind::Symbol, "("});
          out.push_back({TokenKind::Symbol, ")"});
        }
        return last;
      }
      // `INSERT INTO s.t (cols)`, `CREATE TABLE s.t (...)`, `REFERENCES s.t (id)`.
      if (call && !(parts.size() == 2 && (tableContext(i) || env_.tableExists(full)))) {
        routineMissing(reg, full);
      }
      if (parts.size() == 2) {
        // schema.table becomes one quoted identifier, for example "KORVA.CLIENTE".
        out.push_back({TokenKind::QuotedName, quoteName(full)});
        return last;
      }
      // schema.table.column becomes the quoted table followed by .COLUMN, but only when that table
      // exists.
      if (parts.size() == 3) {
        const std::string table = joined(2);
        if (env_.tableExists(table)) {
          out.push_back({TokenKind::QuotedName, quoteName(table)});
          out.push_back({TokenKind::Symbol, "."});
          out.push_back({TokenKind::Word, parts[2]});
          return last;
        }
        routineMissing(reg, full);
      }
      // Reached by four or more parts, since both shorter cases have returned or thrown.
      unsupported("nome " + full);
    }

    // A non-schema dotted call, such as package.function, must be a registered function.
    if (call) {
      if (const auto* f = reg.findFunction(full)) {
        out.push_back({TokenKind::QuotedName, functionCall(*f)});
        return last;
      }
      routineMissing(reg, full);
    }
    // An alias- or table-qualified column: P.CODIGO.
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (k) out.push_back({TokenKind::Symbol, "."});
      out.push_back({TokenKind::Word, parts[k]});
    }
    return last;
  }

  // TABLE(schema.package.function) over a function without arguments reads the view of that
  // name, which the embedded ERP keeps in place of the function.
  std::size_t tableFunction(std::size_t open, std::size_t e, std::vector<Out>& out) {
    // Collects the dotted words after TABLE(, allows an empty "()" after them, and requires the
    // closing ")" and an existing view of that name. It returns the index of that ")", so the
    // whole TABLE(...) becomes the quoted view name.
    std::size_t i = nextSig(open + 1);
    std::string name;
    while (i < e && tokens_[i].kind == TokenKind::Word) {
      name += asciiUpper(tokens_[i].text);
      if (i + 2 < e && tokens_[i + 1].is(".") && tokens_[i + 2].kind == TokenKind::Word) {
        name += '.';
        i += 2;
      } else {
        break;
      }
    }
    std::size_t close = i < e ? nextSig(i + 1) : e;
    if (close < e && tokens_[close].is("(")) {
      const std::size_t inner = nextSig(close + 1);
      if (inner < e && tokens_[inner].is(")")) close = nextSig(inner + 1);
    }
    if (name.empty() || close >= e || !tokens_[close].is(")") || !env_.tableExists(name)) {
      unsupported("TABLE(...) sem uma visão de nome " + (name.empty() ? std::string("?") : name));
    }
    out.push_back({TokenKind::QuotedName, quoteName(name)});
    return close;
  }

  // Words after which a "(" following the name opens a column list rather than an argument list.
  bool tableContext(std::size_t i) const {
    const std::size_t p = prevSig(i);
    if (p == npos) return false;
    const Token& t = tokens_[p];
    return t.isWord("INTO") || t.isWord("TABLE") || t.isWord("REFERENCES") || t.isWord("ON") ||
           t.isWord("EXISTS") || t.isWord("VIEW") || t.isWord("UPDATE") || t.isWord("FROM") ||
           t.isWord("JOIN");
  }

  // Always throws, with a message that tells a procedure misused as a function apart from an
  // unknown name.
  [[noreturn]] static void routineMissing(const RoutineRegistry& reg, const std::string& name) {
    if (reg.findProcedure(name)) {
      throw DatabaseError(name + " é um procedimento e não pode ser usado numa expressão");
    }
    throw DatabaseError("Rotina não registrada no banco embutido: " + name);
  }

  // Clause words that end a select list when they appear at depth 0.
  static bool endsSelectList(const Token& t) {
    static constexpr std::string_view kWords[] = {"FROM",  "INTO",  "WHERE", "GROUP",     "HAVING",
                                                  "ORDER", "UNION", "MINUS", "INTERSECT", "EXCEPT"};
    for (std::string_view w : kWords) {
      if (t.isWord(w)) return true;
    }
    return false;
  }

  // The items of the select list of the SELECT at token s (significant token indexes each),
  // up to its FROM or the parenthesis that closes the subquery; empty when there is none.
  std::vector<std::vector<std::size_t>> selectItems(std::size_t s, std::size_t e) const {
    // A leading DISTINCT, ALL or UNIQUE is not part of the first item.
    std::size_t i = nextSig(s + 1);
    if (i < e && (tokens_[i].isWord("DISTINCT") || tokens_[i].isWord("ALL") ||
                  tokens_[i].isWord("UNIQUE"))) {
      i = nextSig(i + 1);
    }
    // Items are split at top-level commas and hold only significant token indexes. A ")" that
    // drops depth below zero closes the enclosing subquery and ends the list.
    std::vector<std::vector<std::size_t>> items(1);
    int depth = 0;
    for (; i < e; ++i) {
      const Token& t = tokens_[i];
      if (!t.significant()) continue;
      if (t.is("(")) ++depth;
      if (t.is(")") && --depth < 0) break;
      if (depth == 0 && (t.is(";") || endsSelectList(t))) break;
      if (depth == 0 && t.is(",")) {
        items.emplace_back();
        continue;
      }
      items.back().push_back(i);
    }
    // Any empty item, as in `SELECT FROM` or after a trailing comma, voids the whole list, so no
    // naming or date typing happens.
    for (const auto& item : items) {
      if (item.empty()) return {};
    }
    return items;
  }

  // How many tokens of a select item are its expression (the rest is its alias).
  std::size_t expressionLength(const std::vector<std::size_t>& item) const {
    // `expr AS name` loses two tokens, and `expr name` loses one when the token before the name
    // can end an expression. Example: `COUNT(*) N` drops N, while `A.B` keeps both parts because
    // of the dot.
    std::size_t n = item.size();
    const Token& lastTok = tokens_[item.back()];
    if (lastTok.isWord("END")) return n;  // CASE ... END
    if (n >= 2 && (lastTok.kind == TokenKind::Word || lastTok.kind == TokenKind::QuotedName)) {
      const Token& before = tokens_[item[n - 2]];
      if (before.isWord("AS")) {
        n -= 2;
      } else if (!before.is(".") &&
                 (before.kind == TokenKind::Word || before.kind == TokenKind::QuotedName ||
                  before.kind == TokenKind::Number || before.kind == TokenKind::String ||
                  before.is(")"))) {
        n -= 1;
      }
    }
    return n;
  }

  // Result columns of the outermost select list whose expression is a date.
  std::vector<bool> dateColumns(std::size_t b, std::size_t e) {
    // Skips leading parentheses, so `(SELECT ...)` is typed too.
    std::size_t i = nextSig(b);
    while (i < e && tokens_[i].is("(")) i = nextSig(i + 1);
    if (i >= e || !tokens_[i].isWord("SELECT")) return {};
    std::vector<bool> result;
    bool any = false;
    for (const auto& item : selectItems(i, e)) {
      // With `*`, the number of result columns is unknown, so nothing is typed.
      if (tokens_[item.back()].is("*")) return {};
      const std::size_t n = expressionLength(item);
      std::vector<std::size_t> expr(item.begin(), item.begin() + static_cast<long>(n));
      const bool isDate = expressionType(expr) == ExprType::Date;
      any = any || isDate;
      result.push_back(isDate);
    }
    // Empty when no column is a date, as when there is no select list.
    if (!any) return {};
    return result;
  }

  enum class ExprType { Other, Number, Date };

  // The type of an additive expression (expr: significant token indexes), as Oracle types
  // date arithmetic: date +/- number is a date, date - date a number of days.
  ExprType expressionType(const std::vector<std::size_t>& expr) {
    // Left-to-right over + and - only. date - date gives a number, date +/- number stays a date,
    // number + date gives a date, and every other mix gives Other. Example: SYSDATE - 1 is a date,
    // and SYSDATE - HIRED with a date column is a number.
    std::size_t pos = 0;
    ExprType type = primaryType(expr, pos);
    // Once the type is Other, the rest of the expression is not examined.
    while (pos < expr.size() && type != ExprType::Other) {
      const Token& op = tokens_[expr[pos]];
      if (!(op.is("+") || op.is("-")) || pos + 1 >= expr.size()) return ExprType::Other;
      ++pos;
      const ExprType right = primaryType(expr, pos);
      if (type == ExprType::Date && right == ExprType::Date) {
        type = op.is("-") ? ExprType::Number : ExprType::Other;
      } else if (right == ExprType::Date) {
        type = op.is("+") && type == ExprType::Number ? ExprType::Date : ExprType::Other;
      } else if (right != ExprType::Number) {
        type = ExprType::Other;
      }
    }
    return type;
  }

  // Whether the group opened at `pos` has its closing parenthesis.
  bool groupCloses(const std::vector<std::size_t>& expr, std::size_t pos) const {
    int depth = 0;
    for (; pos < expr.size(); ++pos) {
      if (tokens_[expr[pos]].is("(")) ++depth;
      if (tokens_[expr[pos]].is(")") && --depth == 0) return true;
    }
    return false;
  }

  // Index just past the group's closing ")", or the end of the expression when it never closes.
  std::size_t skipGroup(const std::vector<std::size_t>& expr, std::size_t pos) const {
    int depth = 0;
    for (; pos < expr.size(); ++pos) {
      if (tokens_[expr[pos]].is("(")) ++depth;
      if (tokens_[expr[pos]].is(")") && --depth == 0) return pos + 1;
    }
    return expr.size();
  }

  // Types the primary at pos and moves pos past it.
  ExprType primaryType(const std::vector<std::size_t>& expr, std::size_t& pos) {
    if (pos >= expr.size()) return ExprType::Other;
    const Token& t = tokens_[expr[pos]];
    const bool call = pos + 1 < expr.size() && tokens_[expr[pos + 1]].is("(");
    // Binds are counted as numbers in date arithmetic.
    if (t.kind == TokenKind::Number || t.kind == TokenKind::Bind) {
      ++pos;
      return ExprType::Number;
    }
    // A parenthesized group is typed recursively over its inner tokens.
    if (t.is("(")) {
      const std::size_t end = skipGroup(expr, pos);
      // A group left open (a text the engine refuses later) runs to the end of the expression.
      const bool closed = groupCloses(expr, pos);
      std::vector<std::size_t> inner(expr.begin() + static_cast<long>(pos) + 1,
                                     expr.begin() + static_cast<long>(closed ? end - 1 : end));
      pos = end;
      return expressionType(inner);
    }
    if (t.kind != TokenKind::Word) return ExprType::Other;
    if (call) {
      const std::size_t end = skipGroup(expr, pos + 1);
      ExprType type = ExprType::Other;
      // TO_DATE gives a date. TRUNC gives a date when its first argument is a date and a number
      // otherwise. Every other call gives Other.
      if (t.isWord("TO_DATE")) {
        type = ExprType::Date;
      } else if (t.isWord("TRUNC")) {
        std::size_t inner = pos + 2;
        type = primaryType(expr, inner) == ExprType::Date ? ExprType::Date : ExprType::Number;
      }
      pos = end;
      return type;
    }
    if (t.isWord("SYSDATE")) {
      ++pos;
      return ExprType::Date;
    }
    // A column, possibly qualified by its table or alias.
    std::size_t last = pos;
    while (last + 2 < expr.size() && tokens_[expr[last + 1]].is(".") &&
           tokens_[expr[last + 2]].kind == TokenKind::Word) {
      last += 2;
    }
    const ColumnKind kind = columnKind(asciiUpper(tokens_[expr[last]].text));
    pos = last + 1;
    if (kind == ColumnKind::Date) return ExprType::Date;
    if (kind == ColumnKind::Number) return ExprType::Number;
    return ExprType::Other;
  }

  // ---- declared column types of the statement's tables --------------------------------

  // The kind of a column name among the tables the statement names; Unknown when no table
  // has it, or when two tables declare it with different kinds.
  ColumnKind columnKind(const std::string& upperName) {
    // Table names are read only on the first lookup and cached for this Translator.
    if (!columnsRead_) readColumnKinds();
    const auto it = columnKinds_.find(upperName);
    return it == columnKinds_.end() ? ColumnKind::Unknown : it->second;
  }

  void readColumnKinds() {
    columnsRead_ = true;
    std::vector<std::string> tables;
    // Candidates are words after FROM, JOIN, UPDATE, INTO or a comma anywhere in the whole text.
    // The tableExists check filters out the select-list words that a comma lets through.
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].kind != TokenKind::Word) continue;
      const std::size_t p = prevSig(i);
      if (p == npos) continue;
      const Token& before = tokens_[p];
      if (!(before.isWord("FROM") || before.isWord("JOIN") || before.isWord("UPDATE") ||
            before.isWord("INTO") || before.is(","))) {
        continue;
      }
      std::string name = asciiUpper(tokens_[i].text);
      if (i + 2 < tokens_.size() && tokens_[i + 1].is(".") &&
          tokens_[i + 2].kind == TokenKind::Word) {
        // A dotted name counts only when its first part is a known schema; then it is joined as
        // SCHEMA.TABLE.
        if (!isKnownSchema(name)) continue;
        name += "." + asciiUpper(tokens_[i + 2].text);
      }
      if (isKeyword(name) || std::find(tables.begin(), tables.end(), name) != tables.end()) {
        continue;
      }
      if (env_.tableExists(name)) tables.push_back(std::move(name));
    }
    for (const std::string& table : tables) {
      for (auto& [column, kind] : env_.columnsOf(table)) {
        const auto [it, added] = columnKinds_.emplace(column, kind);
        // A column declared with different kinds by two tables becomes Unknown, and it stays
        // Unknown because any later kind also differs from it.
        if (!added && it->second != kind) it->second = ColumnKind::Unknown;
      }
    }
  }

  void translateSetRole(std::size_t first) {
    result_.kind = StatementKind::SetRole;
    std::vector<const Token*> words;
    // Collects every significant token after SET.
    for (std::size_t i = nextSig(first + 1); i < tokens_.size(); i = nextSig(i + 1)) {
      words.push_back(&tokens_[i]);
    }
    if (!words.empty() && words.back()->is(";")) words.pop_back();
    // words[0] is ROLE.
    if (words.size() < 2) unsupported("SET ROLE sem papel");
    // Strips the quotes of a quoted name and undoes doubled quotes, so "a""b" gives a"b.
    auto plain = [](const Token& t) {
      if (t.kind == TokenKind::QuotedName) {
        std::string s;
        for (std::size_t k = 1; k + 1 < t.text.size(); ++k) {
          s += t.text[k];
          if (t.text[k] == '"') ++k;
        }
        return s;
      }
      return std::string(t.text);
    };
    const Token& role = *words[1];
    if (role.kind != TokenKind::Word && role.kind != TokenKind::QuotedName) {
      unsupported("SET ROLE com papel inválido");
    }
    // An unquoted role is upper-cased; a quoted one keeps its case.
    result_.role = role.kind == TokenKind::Word ? asciiUpper(role.text) : plain(role);
    if (words.size() == 2) return;
    // The only longer form accepted is `SET ROLE r IDENTIFIED BY p`, and the password is kept as
    // written, not upper-cased.
    if (words.size() == 5 && words[2]->isWord("IDENTIFIED") && words[3]->isWord("BY") &&
        (words[4]->kind == TokenKind::Word || words[4]->kind == TokenKind::QuotedName ||
         words[4]->kind == TokenKind::Number)) {
      result_.password = plain(*words[4]);
      return;
    }
    unsupported("SET ROLE com cláusulas além de IDENTIFIED BY");
  }

  void translateBlock(std::size_t first) {
    result_.kind = StatementKind::Block;
    // run has already found a significant token, so this is never npos.
    std::size_t last = prevSig(tokens_.size());
    if (tokens_[last].is(";")) last = prevSig(last);
    // END [label]
    if (last != npos && tokens_[last].kind == TokenKind::Word && !tokens_[last].isWord("END")) {
      const std::size_t p = prevSig(last);
      if (p != npos && tokens_[p].isWord("END")) last = p;
    }
    if (last == npos || last <= first || !tokens_[last].isWord("END")) {
      throw DatabaseError("Bloco PL/SQL sem END final");
    }
    // Splits the body at ";" at parenthesis depth 0. The last step ends before the final END,
    // which is never part of a step.
    std::size_t start = first + 1;
    int depth = 0;
    for (std::size_t i = first + 1; i <= last; ++i) {
      const Token& t = tokens_[i];
      if (t.is("(")) ++depth;
      if (t.is(")")) --depth;
      if (i == last || (depth == 0 && t.is(";"))) {
        blockStatement(start, i);
        start = i + 1;
      }
    }
  }

  void blockStatement(std::size_t b, std::size_t e) {
    const std::size_t f = nextSig(b);
    // Nothing but spaces or comments between two ";" is skipped.
    if (f >= e) return;  // empty statement
    const Token& head = tokens_[f];
    const std::size_t second = nextSig(f + 1);
    const bool alone = second >= e;
    // A lone NULL is a no-op in PL/SQL and produces no step.
    if (head.isWord("NULL") && alone) return;
    if (head.isWord("COMMIT") || head.isWord("ROLLBACK")) {
      // Only COMMIT, ROLLBACK, or the same followed by WORK, are accepted.
      if (!alone && !(tokens_[second].isWord("WORK") && nextSig(second + 1) >= e)) {
        unsupported(std::string(head.text) + " com cláusulas");
      }
      BlockStep step;
      step.type = head.isWord("COMMIT") ? BlockStep::Type::Commit : BlockStep::Type::Rollback;
      result_.steps.push_back(std::move(step));
      return;
    }
    if (head.kind != TokenKind::Word)
      unsupported("comando de bloco iniciado por " + std::string(head.text));
    // DML is translated like a statement, with its own bind list and SYSDATE flag.
    if (head.isWord("INSERT") || head.isWord("UPDATE") || head.isWord("DELETE")) {
      BlockStep step;
      step.type = BlockStep::Type::Sql;
      // Each DML step gets its own bind list and SYSDATE flag from translateRange.
      step.sql = translateRange(b, e, step.binds, step.usesSysdate);
      result_.usesSysdate = result_.usesSysdate || step.usesSysdate;
      result_.steps.push_back(std::move(step));
      return;
    }
    // Heads of PL/SQL constructs that blocks here cannot contain.
    static constexpr std::string_view kPlsql[] = {
        "SELECT",  "BEGIN",  "DECLARE", "IF",    "LOOP",      "FOR",       "WHILE",
        "EXIT",    "RETURN", "RAISE",   "GOTO",  "CASE",      "EXCEPTION", "MERGE",
        "EXECUTE", "OPEN",   "FETCH",   "CLOSE", "SAVEPOINT", "LOCK",      "SET"};
    for (std::string_view k : kPlsql) {
      if (head.isWord(k)) unsupported(std::string(k) + " em bloco PL/SQL");
    }
    // Any other leading word is taken as a procedure call.
    blockCall(f, e);
  }

  void blockCall(std::size_t f, std::size_t e) {
    BlockStep step;
    step.type = BlockStep::Type::Call;
    std::size_t i = f;
    step.routine = asciiUpper(tokens_[i].text);
    // The routine name is the dotted words, upper-cased.
    while (i + 2 < e && tokens_[i + 1].is(".") && tokens_[i + 2].kind == TokenKind::Word) {
      i += 2;
      step.routine += '.';
      step.routine += asciiUpper(tokens_[i].text);
    }
    std::size_t n = nextSig(i + 1);
    if (n < e && tokens_[n].is(":=")) unsupported("atribuição (:=)");
    std::vector<std::pair<std::size_t, std::size_t>> args;
    if (n < e) {
      if (!tokens_[n].is("(")) unsupported("comando de bloco " + step.routine);
      // Arguments are split at commas at depth 1, inside the call's own parentheses.
      int depth = 0;
      std::size_t start = n + 1;
      std::size_t close = npos;
      for (std::size_t k = n; k < e; ++k) {
        const Token& t = tokens_[k];
        if (t.is("(")) ++depth;
        if (t.is(")") && --depth == 0) {
          // A call written with empty parentheses gets no arguments.
          if (nextSig(start) < k) args.emplace_back(start, k);
          close = k;
          break;
        }
        if (depth == 1 && t.is(",")) {
          args.emplace_back(start, k);
          start = k + 1;
        }
      }
      // The call must close, and nothing may follow its ")".
      if (close == npos || nextSig(close + 1) < e)
        unsupported("chamada de rotina malformada: " + step.routine);
    }
    step.procedure = env_.registry().findProcedure(step.routine);
    if (!step.procedure) {
      if (env_.registry().findFunction(step.routine)) {
        throw DatabaseError(step.routine + " é uma função e não pode ser chamada como comando");
      }
      throw DatabaseError("Rotina não registrada no banco embutido: " + step.routine);
    }
    std::string select;
    int columns = 0;
    // Each argument takes one of several forms: an optional `name =>` prefix, then a single bind,
    // a number, a string or NULL as a constant, or any other expression compiled into one column
    // of a shared SELECT. Example: P(:a, 1, SYSDATE + 1) gives bind 0, constant 1, and column 0 of
    // `SELECT SYSDATE() + 1`.
    for (auto [ab, ae] : args) {
      BlockStep::Argument arg;
      std::size_t s = nextSig(ab);
      if (s < ae && tokens_[s].kind == TokenKind::Word) {
        const std::size_t arrow = nextSig(s + 1);
        if (arrow < ae && tokens_[arrow].is("=>")) {
          arg.name = asciiUpper(tokens_[s].text);
          s = nextSig(arrow + 1);
        }
      }
      if (s >= ae) unsupported("argumento vazio na chamada de " + step.routine);
      const bool single = nextSig(s + 1) >= ae;
      const Token& t = tokens_[s];
      if (single && t.kind == TokenKind::Bind) {
        arg.bind = param(t.text.substr(1), step.binds);
      } else if (single && t.kind == TokenKind::Number) {
        arg.constant = numberLiteral(t.text);
      } else if (single && t.kind == TokenKind::String) {
        arg.constant = stringLiteral(t.text);
      } else if (single && t.isWord("NULL")) {
        arg.constant = Value();
      } else {
        select += columns == 0 ? "SELECT " : ", ";
        select += translateRange(s, ae, step.binds, step.usesSysdate);
        arg.evalColumn = columns++;
      }
      step.arguments.push_back(std::move(arg));
    }
    step.sql = std::move(select);
    result_.usesSysdate = result_.usesSysdate || step.usesSysdate;
    result_.steps.push_back(std::move(step));
  }

  // Text without ".", "e" or "E" that parses whole as int64 becomes an integer. Anything else,
  // including an integer too large for int64, goes through strtod as a double. Example: "12" gives
  // 12 and "1.5" gives 1.5.
  static Value numberLiteral(std::string_view text) {
    if (text.find_first_of(".eE") == std::string_view::npos) {
      std::int64_t v = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec == std::errc() && p == text.data() + text.size()) return Value(v);
    }
    return Value(std::strtod(std::string(text).c_str(), nullptr));
  }

  // Strips the quotes and undoes doubled quotes; an empty text gives the null Value, since '' is
  // NULL.
  static Value stringLiteral(std::string_view text) {
    std::string s;
    for (std::size_t k = 1; k + 1 < text.size(); ++k) {
      s += text[k];
      if (text[k] == '\'') ++k;
    }
    if (s.empty()) return Value();
    return Value(std::move(s));
  }

  std::string_view sql_;
  TranslationEnvironment& env_;
  std::vector<Token> tokens_;
  // Filled in as translation proceeds and moved out by run.
  Translation result_;
  std::map<std::string, ColumnKind> columnKinds_;
  bool columnsRead_ = false;
  // 0 means no NEXTVAL has been translated yet.
  std::int64_t statementId_ = 0;
  // NEXTVAL calls of the range being translated: the output token of each call's
  // occurrence count, and its sequence.
  std::vector<std::pair<std::size_t, std::string>> nextvals_;
};

}  // namespace

// Case-insensitive lookup over the stored keys; -1 when the name was never bound.
int Translation::paramIndex(std::string_view name) const {
  for (std::size_t i = 0; i < paramKeys.size(); ++i) {
    if (equalsIgnoreCase(paramKeys[i], name)) return static_cast<int>(i);
  }
  return -1;
}

bool isKnownSchema(std::string_view word) {
  for (std::string_view s : kSchemas) {
    if (equalsIgnoreCase(word, s)) return true;
  }
  return false;
}

// A new Translator per call, so cached column kinds and parameter lists never carry across
// statements.
Translation translate(std::string_view oracleSql, TranslationEnvironment& env) {
  return Translator(oracleSql, env).run();
}

// Replaces the first significant token after IDENTIFIED BY with ***, keeping spaces and comments.
// Text that fails to tokenize yields a fixed placeholder, so none of it is returned.
std::string maskSecrets(std::string_view sql) {
  std::vector<Token> tokens;
  try {
    tokens = tokenize(sql);
  } catch (const DatabaseError&) {
    return "<texto SQL malformado>";
  }
  std::string out;
  int state = 0;  // 1 after IDENTIFIED, 2 after BY
  for (const Token& t : tokens) {
    if (!t.significant()) {
      out += t.text;
      continue;
    }
    // The masked token resets the state, so only one token is hidden per IDENTIFIED BY.
    if (state == 2) {
      out += "***";
      state = 0;
      continue;
    }
    // Any other significant token, including a BY not directly after IDENTIFIED, resets the state.
    if (t.isWord("IDENTIFIED")) {
      state = 1;
    } else if (state == 1 && t.isWord("BY")) {
      state = 2;
    } else {
      state = 0;
    }
    out += t.text;
  }
  return out;
}

}  // namespace korva::db::sqlite
