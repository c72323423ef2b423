#pragma once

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

  const std::vector<DataLink*>& links() const { return links_; }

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

  Dataset* dataset_ = nullptr;
  std::vector<DataLink*> links_;
};

}  // namespace korva::db
