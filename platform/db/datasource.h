#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/db/dataset.h"

namespace korva::db {

class DataSource;

// The link of a data-aware control to a data source (observer). Override what the control
// needs. A link unregisters itself when destroyed.
class DataLink {
 public:
  DataLink() = default;
  virtual ~DataLink();
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  void setDataSource(DataSource* source);
  DataSource* dataSource() const { return source_; }
  // The dataset behind the data source, or nullptr.
  Dataset* dataset() const;
  // The data source points at an open dataset.
  bool active() const;
  bool editing() const;

 protected:
  friend class DataSource;
  // The dataset opened or closed, or the link was pointed elsewhere.
  virtual void activeChanged() {}
  // Rows or position changed: re-read everything.
  virtual void dataSetChanged() {}
  // One field of the current record changed, or the whole record when `field` is nullptr.
  virtual void recordChanged(Field* field) { (void)field; }
  // The dataset entered or left edit/insert state.
  virtual void editingChanged() {}
  // Before a post: write the text being typed into the field.
  virtual void updateData() {}

 private:
  DataSource* source_ = nullptr;
  // Where the link sits in its source's list, so that finding and removing it costs nothing
  // with hundreds of controls on one record.
  std::size_t slot_ = 0;
};

// Connects data-aware controls to a dataset.
class DataSource {
 public:
  explicit DataSource(Dataset* dataset = nullptr);
  ~DataSource();
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  Dataset* dataset() const { return dataset_; }
  void setDataset(Dataset* dataset);
  DatasetState state() const { return dataset_ ? dataset_->state() : DatasetState::Inactive; }

  // Controls call edit() when the user starts typing: puts the dataset into edit state when
  // autoEdit is on (the default) and it is browsing. Returns whether it is editing now.
  bool autoEdit = true;
  bool edit();

  // A field of the current record changed (nullptr: the record or the rows changed).
  std::function<void(Field*)> onDataChange;
  // The dataset's state changed (opened, closed, edit, insert, browse).
  std::function<void()> onStateChange;

  // The attached links in the order they were attached.
  const std::vector<DataLink*>& links() const;

 private:
  friend class DataLink;
  friend class Dataset;
  void addLink(DataLink* link);
  void removeLink(DataLink* link);
  void datasetDestroyed();
  void activeChanged();
  void dataSetChanged();
  void recordChanged(Field* field);
  void editingChanged();
  void updateData();
  template <typename Call>
  void forEachLink(Call call);
  bool attached(const DataLink* link) const;
  // Drops the places of links that left while the links were being told.
  void compact() const;

  Dataset* dataset_ = nullptr;
  // A link that leaves while the links are being told leaves a null behind, removed after.
  mutable std::vector<DataLink*> links_;
  mutable std::size_t vacant_ = 0;
  int telling_ = 0;
};

}  // namespace korva::db
