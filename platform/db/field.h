#pragma once

#include <cstdint>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/value.h"
#include "platform/db/type_mapping.h"

namespace korva::db {

class Query;

// Write flags of a column, read when a dataset builds its INSERT, UPDATE and DELETE:
// in-update columns are written, in-where columns find the row, in-key marks the row's key.
enum class ProviderFlag : std::uint8_t { InUpdate = 1, InWhere = 2, InKey = 4 };

class ProviderFlags {
 public:
  constexpr ProviderFlags() = default;
  constexpr ProviderFlags(ProviderFlag flag) : bits_(static_cast<std::uint8_t>(flag)) {}
  static constexpr ProviderFlags none() { return {}; }
  static constexpr ProviderFlags all() {
    return ProviderFlags(ProviderFlag::InUpdate) | ProviderFlag::InWhere | ProviderFlag::InKey;
  }

  constexpr bool has(ProviderFlag flag) const { return bits_ & static_cast<std::uint8_t>(flag); }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr ProviderFlags with(ProviderFlag flag) const { return *this | flag; }
  constexpr ProviderFlags without(ProviderFlag flag) const {
    ProviderFlags r;
    r.bits_ = bits_ & static_cast<std::uint8_t>(~static_cast<std::uint8_t>(flag));
    return r;
  }
  friend constexpr ProviderFlags operator|(ProviderFlags a, ProviderFlags b) {
    ProviderFlags r;
    r.bits_ = a.bits_ | b.bits_;
    return r;
  }
  friend constexpr ProviderFlags operator|(ProviderFlags a, ProviderFlag b) {
    return a | ProviderFlags(b);
  }
  friend constexpr bool operator==(ProviderFlags, ProviderFlags) = default;

 private:
  std::uint8_t bits_ = 0;
};

// One column of an open query: its description and the value in the current record.
// Fields belong to their query and stay valid while its column layout does not change (a
// reopen of the same statement keeps the same Field objects and their settings).
class Field {
 public:
  Field(Query& owner, int index, std::string name, std::string origin, FieldType type,
        const ColumnInfo& column);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  Query& dataset() const { return *owner_; }
  int index() const { return index_; }
  // The name in the dataset: the statement's alias or column, upper case; a repeated name gets
  // "_1", "_2"... The origin is the column name as selected, used when writing.
  const std::string& name() const { return name_; }
  const std::string& origin() const { return origin_; }
  FieldType type() const { return type_; }
  ColumnKind kind() const { return kind_; }
  int size() const { return size_; }
  int precision() const { return precision_; }
  int scale() const { return scale_; }
  // Large objects (memo and blob) track whether their content was changed.
  bool isBlob() const { return type_ == FieldType::Memo || type_ == FieldType::Blob; }

  // The current record's value (Null without a current record), and its value as fetched or
  // as last committed (commitUpdates) - Null for a row being inserted.
  Value value() const;
  Value oldValue() const;
  // Writes into the current record: the dataset must be in edit or insert state and the field
  // not read-only. The value is converted to the field's type (a text to a number or date in
  // the process format); an integer outside the range of an 8/16/32-bit field is refused.
  void setValue(const Value& value);
  Field& operator=(const Value& value) {
    setValue(value);
    return *this;
  }
  // Typed by a user: an empty text stores Null (the server keeps no empty texts).
  void setAsText(std::string_view text);
  void clear() { setValue(Value()); }

  bool isNull() const { return value().isNull(); }
  std::string asText() const { return value().asText(); }
  double asFloat() const { return value().asFloat(); }
  std::int64_t asInteger() const { return value().asInteger(); }
  DateTime asDateTime() const { return value().asDateTime(); }
  bool asBool() const { return value().asBool(); }
  // The text a control shows: "" for Null; numbers through the display format (a mask like
  // "R$###,###,##0.00"), dates through it as a date format; without a format as asText.
  std::string displayText() const;
  const std::string& displayFormat() const { return displayFormat_; }
  void setDisplayFormat(std::string format) { displayFormat_ = std::move(format); }

  // How a grid shows the field by default: its title, width in characters and visibility.
  // The title starts as the name; the width as the declared size for texts, else by type.
  const std::string& displayLabel() const { return displayLabel_.empty() ? name_ : displayLabel_; }
  void setDisplayLabel(std::string label) { displayLabel_ = std::move(label); }
  int displayWidth() const;
  void setDisplayWidth(int width) { displayWidth_ = width; }
  bool visible() const { return visible_; }
  void setVisible(bool on) { visible_ = on; }

  // Checked by post unless the dataset's required checks are off.
  bool required() const { return required_; }
  void setRequired(bool on) { required_ = on; }
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }

  // All three flags are on when the query opens.
  ProviderFlags providerFlags() const { return flags_; }
  void setProviderFlags(ProviderFlags flags) { flags_ = flags; }
  bool inUpdate() const { return flags_.has(ProviderFlag::InUpdate); }
  bool inWhere() const { return flags_.has(ProviderFlag::InWhere); }
  bool inKey() const { return flags_.has(ProviderFlag::InKey); }
  void setInUpdate(bool on) { setFlag(ProviderFlag::InUpdate, on); }
  void setInWhere(bool on) { setFlag(ProviderFlag::InWhere, on); }
  void setInKey(bool on) { setFlag(ProviderFlag::InKey, on); }

  // A large object whose content was set since the record was fetched, or since its
  // insertion began (also while browsing after a post, until the change log is cleared).
  bool blobModified() const;

  // Converts `value` to this field's type (used for writes and fetched values).
  Value convert(const Value& value) const;

 private:
  friend class Query;
  void setFlag(ProviderFlag flag, bool on) {
    flags_ = on ? flags_.with(flag) : flags_.without(flag);
  }
  void describe(FieldType type, const ColumnInfo& column);

  Query* owner_;
  int index_;
  std::string name_;
  std::string origin_;
  FieldType type_;
  ColumnKind kind_ = ColumnKind::Unknown;
  int size_ = 0;
  int precision_ = 0;
  int scale_ = 0;
  std::string displayFormat_;
  std::string displayLabel_;
  int displayWidth_ = 0;  // 0: by type
  bool visible_ = true;
  bool required_ = false;
  bool readOnly_ = false;
  ProviderFlags flags_ = ProviderFlags::all();
};

}  // namespace korva::db
