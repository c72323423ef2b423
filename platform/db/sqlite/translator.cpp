#include "platform/db/sqlite/translator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/core/errors.h"
#include "platform/db/sqlite/tokenizer.h"

namespace korva::db::sqlite {

namespace {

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

bool isKeyword(std::string_view word) {
  for (std::string_view k : kKeywords) {
    if (equalsIgnoreCase(word, k)) return true;
  }
  return false;
}

[[noreturn]] void unsupported(std::string_view construct) {
  throw DatabaseError("Construção SQL não suportada pelo banco embutido: " +
                      std::string(construct));
}

std::string quoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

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
  TokenKind kind;
  std::string text;
  bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
  bool is(std::string_view s) const { return kind == TokenKind::Symbol && text == s; }
  bool isWord(std::string_view w) const {
    return kind == TokenKind::Word && equalsIgnoreCase(text, w);
  }
};

constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Rewrites `a || b || c` as the Oracle concatenation (NULL counts as empty text, and an empty
// result is NULL), keeping every other token as it is.
class ConcatRewriter {
 public:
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
      const bool unary = prev == npos || !endsOperand(t_[prev]);
      const std::size_t end = operandEnd(i, e, unary);
      if (end != npos) {
        std::size_t k = nextSig(end, e);
        if (k < e && t_[k].is("||")) {
          std::vector<std::pair<std::size_t, std::size_t>> operands{{i, end}};
          while (k < e && t_[k].is("||")) {
            const std::size_t s = nextSig(k + 1, e);
            const std::size_t oe = s < e ? operandEnd(s, e, true) : npos;
            if (oe == npos) break;
            operands.emplace_back(s, oe);
            k = nextSig(oe, e);
          }
          if (operands.size() >= 2) {
            out += quoteName(kConcatFunction);
            out += '(';
            for (std::size_t n = 0; n < operands.size(); ++n) {
              if (n) out += ", ";
              out += emit(operands[n].first, operands[n].second);
            }
            out += ')';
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

  std::size_t nextSig(std::size_t i, std::size_t e) const {
    while (i < e && !t_[i].significant()) ++i;
    return i;
  }
  std::size_t prevSig(std::size_t i, std::size_t b) const {
    while (i > b) {
      --i;
      if (t_[i].significant()) return i;
    }
    return npos;
  }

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
    const Out& tok = t_[i];
    switch (tok.kind) {
      case TokenKind::Number:
      case TokenKind::String:
      case TokenKind::Bind:
        return i + 1;
      case TokenKind::Symbol: {
        if (tok.text == "(") {
          const std::size_t m = match_[i];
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
        if (isKeyword(tok.text)) return npos;
        [[fallthrough]];
      case TokenKind::QuotedName: {
        std::size_t k = i;
        while (k + 2 < e && t_[k + 1].is(".") &&
               (t_[k + 2].kind == TokenKind::Word || t_[k + 2].kind == TokenKind::QuotedName)) {
          k += 2;
        }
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
  Translator(std::string_view sql, TranslationEnvironment& env)
      : sql_(sql), env_(env), tokens_(tokenize(sql)) {}

  Translation run() {
    const std::size_t first = nextSig(0);
    if (first == tokens_.size()) throw DatabaseError("Comando SQL vazio");
    rejectOracleOnlySyntax();
    const Token& head = tokens_[first];
    if (head.isWord("DECLARE")) unsupported("DECLARE (bloco com declarações)");
    if (head.isWord("BEGIN") && isBlockBegin(first)) {
      translateBlock(first);
    } else if (head.isWord("SET") && nextWordIs(first, "ROLE")) {
      translateSetRole(first);
    } else {
      result_.kind = StatementKind::Sql;
      std::vector<int> uses;
      std::size_t end = tokens_.size();
      // A trailing ';' is accepted, as the access layer of the ERP does.
      const std::size_t last = prevSig(end);
      if (last != npos && tokens_[last].is(";")) end = last;
      result_.sql = translateRange(first, end, uses, result_.usesSysdate);
      result_.dateColumns = dateColumns(first, end);
    }
    return std::move(result_);
  }

 private:
  // Constructs with no meaning to the engine, wherever they stand.
  void rejectOracleOnlySyntax() const {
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
  bool nextWordIs(std::size_t i, std::string_view w) const {
    const std::size_t n = nextSig(i + 1);
    return n < tokens_.size() && tokens_[n].isWord(w);
  }

  // "BEGIN" alone, or followed by TRANSACTION and the like, is the engine's own statement.
  bool isBlockBegin(std::size_t i) const {
    const std::size_t n = nextSig(i + 1);
    if (n == tokens_.size() || tokens_[n].is(";")) return false;
    const Token& t = tokens_[n];
    return !(t.isWord("TRANSACTION") || t.isWord("IMMEDIATE") || t.isWord("DEFERRED") ||
             t.isWord("EXCLUSIVE"));
  }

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

  std::string functionCall(const RoutineRegistry::FunctionEntry& f) {
    env_.useFunction(f);
    return quoteName(f.name);
  }

  std::string translateRange(std::size_t b, std::size_t e, std::vector<int>& uses,
                             bool& usesSysdate) {
    std::vector<Out> out;
    out.reserve(e - b);
    const RoutineRegistry& reg = env_.registry();
    for (std::size_t i = b; i < e; ++i) {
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
          out.push_back({TokenKind::Bind, "?" + std::to_string(index + 1)});
          break;
        }
        case TokenKind::Symbol:
          if (t.text == "^=") {
            out.push_back({TokenKind::Symbol, "<>"});
          } else {
            out.push_back({t.kind, std::string(t.text)});
          }
          break;
        case TokenKind::Word:
          i = translateWord(i, e, out, reg, usesSysdate);
          break;
      }
    }
    ConcatRewriter rewriter(out);
    return rewriter.emit(0, out.size());
  }

  // Translates the name starting at token i (a word, possibly dotted); returns the index of
  // its last token.
  std::size_t translateWord(std::size_t i, std::size_t e, std::vector<Out>& out,
                            const RoutineRegistry& reg, bool& usesSysdate) {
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

    if (parts.size() >= 2 && (parts.back() == "NEXTVAL" || parts.back() == "CURRVAL")) {
      const std::string sequence = joined(parts.size() - 1);
      if (!reg.findSequence(sequence)) {
        throw DatabaseError("A sequência " + sequence + " não existe");
      }
      const bool next = parts.back() == "NEXTVAL";
      if (next) result_.needsWrite = true;
      out.push_back({TokenKind::QuotedName, quoteName(next ? kNextvalFunction : kCurrvalFunction)});
      out.push_back({TokenKind::Symbol, "("});
      out.push_back({TokenKind::String, quoteString(sequence)});
      out.push_back({TokenKind::Symbol, ")"});
      return last;
    }

    if (parts.size() == 1) {
      const std::string& w = parts[0];
      if ((w == "SYSDATE" || w == "USER") && !call && !isAliasPosition(i, 0)) {
        if (w == "SYSDATE") usesSysdate = true;
        // A column default must be an expression in parentheses: DEFAULT SYSDATE.
        const std::size_t p = prevSig(i);
        const bool inDefault = p != npos && tokens_[p].isWord("DEFAULT");
        if (inDefault) out.push_back({TokenKind::Symbol, "("});
        out.push_back({TokenKind::Word, w});
        out.push_back({TokenKind::Symbol, "("});
        out.push_back({TokenKind::Symbol, ")"});
        if (inDefault) out.push_back({TokenKind::Symbol, ")"});
        return last;
      }
      if (w == "MINUS") {
        out.push_back({TokenKind::Word, "EXCEPT"});
        return last;
      }
      if (w == "ROWNUM") unsupported("ROWNUM");
      if (w == "CONNECT" && nextWordIs(i, "BY")) unsupported("CONNECT BY");
      if (w == "RETURNING") unsupported("RETURNING ... INTO");
      if (w == "MERGE") unsupported("MERGE");
      if (w == "FOR" && nextWordIs(i, "UPDATE")) unsupported("FOR UPDATE");
      if (w == "TABLE" && call) return tableFunction(after, e, out);
      if (w == "SEQUENCE" && i > 0) {
        const std::size_t p = prevSig(i);
        if (p != npos && tokens_[p].isWord("CREATE")) unsupported("CREATE SEQUENCE");
      }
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
        out.push_back({TokenKind::QuotedName, quoteName(full)});
        return last;
      }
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
      unsupported("nome " + full);
    }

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

  bool tableContext(std::size_t i) const {
    const std::size_t p = prevSig(i);
    if (p == npos) return false;
    const Token& t = tokens_[p];
    return t.isWord("INTO") || t.isWord("TABLE") || t.isWord("REFERENCES") || t.isWord("ON") ||
           t.isWord("EXISTS") || t.isWord("VIEW") || t.isWord("UPDATE") || t.isWord("FROM") ||
           t.isWord("JOIN");
  }

  [[noreturn]] static void routineMissing(const RoutineRegistry& reg, const std::string& name) {
    if (reg.findProcedure(name)) {
      throw DatabaseError(name + " é um procedimento e não pode ser usado numa expressão");
    }
    throw DatabaseError("Rotina não registrada no banco embutido: " + name);
  }

  // Result columns of the outermost select list whose expression is a date: SYSDATE,
  // TO_DATE(...), TRUNC of a date, plus or minus numbers.
  std::vector<bool> dateColumns(std::size_t b, std::size_t e) const {
    std::size_t i = nextSig(b);
    while (i < e && tokens_[i].is("(")) i = nextSig(i + 1);
    if (i >= e || !tokens_[i].isWord("SELECT")) return {};
    i = nextSig(i + 1);
    if (i < e && (tokens_[i].isWord("DISTINCT") || tokens_[i].isWord("ALL") ||
                  tokens_[i].isWord("UNIQUE"))) {
      i = nextSig(i + 1);
    }
    std::vector<bool> result;
    std::vector<std::size_t> item;
    int depth = 0;
    bool any = false;
    for (; i <= e; ++i) {
      const bool atEnd = i == e;
      if (!atEnd && !tokens_[i].significant()) continue;
      if (!atEnd) {
        const Token& t = tokens_[i];
        if (t.is("(")) ++depth;
        if (t.is(")")) --depth;
        if (depth < 0) break;
      }
      const bool endOfList = atEnd || (depth == 0 && tokens_[i].isWord("FROM"));
      if (endOfList || (depth == 0 && tokens_[i].is(","))) {
        if (item.empty()) return {};
        const Token& lastTok = tokens_[item.back()];
        if (lastTok.is("*")) return {};
        std::size_t n = item.size();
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
        std::vector<std::size_t> expr(item.begin(), item.begin() + static_cast<long>(n));
        const bool isDate = isDateExpression(expr);
        any = any || isDate;
        result.push_back(isDate);
        item.clear();
        if (endOfList) break;
        continue;
      }
      item.push_back(i);
    }
    if (!any) return {};
    return result;
  }

  // expr: indexes of significant tokens.
  bool isDateExpression(const std::vector<std::size_t>& expr) const {
    std::size_t pos = 0;
    if (!datePrimary(expr, pos)) return false;
    while (pos < expr.size()) {
      const Token& op = tokens_[expr[pos]];
      if (!(op.is("+") || op.is("-")) || pos + 1 >= expr.size()) return false;
      ++pos;
      const Token& v = tokens_[expr[pos]];
      if (v.kind == TokenKind::Number || v.kind == TokenKind::Bind) {
        ++pos;
      } else if (v.is("(")) {
        pos = skipGroup(expr, pos);
      } else {
        return false;
      }
    }
    return true;
  }

  std::size_t skipGroup(const std::vector<std::size_t>& expr, std::size_t pos) const {
    int depth = 0;
    for (; pos < expr.size(); ++pos) {
      if (tokens_[expr[pos]].is("(")) ++depth;
      if (tokens_[expr[pos]].is(")") && --depth == 0) return pos + 1;
    }
    return expr.size();
  }

  bool datePrimary(const std::vector<std::size_t>& expr, std::size_t& pos) const {
    if (pos >= expr.size()) return false;
    const Token& t = tokens_[expr[pos]];
    const bool call = pos + 1 < expr.size() && tokens_[expr[pos + 1]].is("(");
    if (t.isWord("SYSDATE") && !call) {
      ++pos;
      return true;
    }
    if (t.isWord("TO_DATE") && call) {
      pos = skipGroup(expr, pos + 1);
      return true;
    }
    if (t.isWord("TRUNC") && call) {
      std::size_t inner = pos + 2;
      const bool date = datePrimary(expr, inner);
      pos = skipGroup(expr, pos + 1);
      return date;
    }
    if (t.is("(")) {
      const std::size_t end = skipGroup(expr, pos);
      std::vector<std::size_t> inner(expr.begin() + static_cast<long>(pos) + 1,
                                     expr.begin() + static_cast<long>(end) - 1);
      pos = end;
      return isDateExpression(inner);
    }
    return false;
  }

  void translateSetRole(std::size_t first) {
    result_.kind = StatementKind::SetRole;
    std::vector<const Token*> words;
    for (std::size_t i = nextSig(first + 1); i < tokens_.size(); i = nextSig(i + 1)) {
      words.push_back(&tokens_[i]);
    }
    if (!words.empty() && words.back()->is(";")) words.pop_back();
    // words[0] is ROLE.
    if (words.size() < 2) unsupported("SET ROLE sem papel");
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
    result_.role = role.kind == TokenKind::Word ? asciiUpper(role.text) : plain(role);
    if (words.size() == 2) return;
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
    if (f >= e) return;  // empty statement
    const Token& head = tokens_[f];
    const std::size_t second = nextSig(f + 1);
    const bool alone = second >= e;
    if (head.isWord("NULL") && alone) return;
    if (head.isWord("COMMIT") || head.isWord("ROLLBACK")) {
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
    if (head.isWord("INSERT") || head.isWord("UPDATE") || head.isWord("DELETE")) {
      BlockStep step;
      step.type = BlockStep::Type::Sql;
      step.sql = translateRange(b, e, step.binds, step.usesSysdate);
      result_.usesSysdate = result_.usesSysdate || step.usesSysdate;
      result_.steps.push_back(std::move(step));
      return;
    }
    static constexpr std::string_view kPlsql[] = {
        "SELECT",  "BEGIN",  "DECLARE", "IF",    "LOOP",      "FOR",       "WHILE",
        "EXIT",    "RETURN", "RAISE",   "GOTO",  "CASE",      "EXCEPTION", "MERGE",
        "EXECUTE", "OPEN",   "FETCH",   "CLOSE", "SAVEPOINT", "LOCK",      "SET"};
    for (std::string_view k : kPlsql) {
      if (head.isWord(k)) unsupported(std::string(k) + " em bloco PL/SQL");
    }
    blockCall(f, e);
  }

  void blockCall(std::size_t f, std::size_t e) {
    BlockStep step;
    step.type = BlockStep::Type::Call;
    std::size_t i = f;
    step.routine = asciiUpper(tokens_[i].text);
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
      int depth = 0;
      std::size_t start = n + 1;
      std::size_t close = npos;
      for (std::size_t k = n; k < e; ++k) {
        const Token& t = tokens_[k];
        if (t.is("(")) ++depth;
        if (t.is(")") && --depth == 0) {
          if (nextSig(start) < k) args.emplace_back(start, k);
          close = k;
          break;
        }
        if (depth == 1 && t.is(",")) {
          args.emplace_back(start, k);
          start = k + 1;
        }
      }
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

  static Value numberLiteral(std::string_view text) {
    if (text.find_first_of(".eE") == std::string_view::npos) {
      std::int64_t v = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec == std::errc() && p == text.data() + text.size()) return Value(v);
    }
    return Value(std::strtod(std::string(text).c_str(), nullptr));
  }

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
  Translation result_;
};

}  // namespace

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

Translation translate(std::string_view oracleSql, TranslationEnvironment& env) {
  return Translator(oracleSql, env).run();
}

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
    if (state == 2) {
      out += "***";
      state = 0;
      continue;
    }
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
