#include "platform/db/datasource.h"

#include <algorithm>

namespace korva::db {

namespace {

template <typename T>
bool contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

DataLink::~DataLink() {
  if (source_) source_->removeLink(this);
}

void DataLink::setDataSource(DataSource* source) {
  if (source == source_) return;
  if (source_) source_->removeLink(this);
  source_ = source;
  if (source_) source_->addLink(this);
  activeChanged();
}

Dataset* DataLink::dataset() const {
  return source_ ? source_->dataset() : nullptr;
}

bool DataLink::active() const {
  const Dataset* ds = dataset();
  return ds && ds->active();
}

bool DataLink::editing() const {
  const Dataset* ds = dataset();
  return ds && (ds->state() == DatasetState::Edit || ds->state() == DatasetState::Insert);
}

DataSource::DataSource(Dataset* dataset) {
  setDataset(dataset);
}

DataSource::~DataSource() {
  if (dataset_) {
    auto& sources = dataset_->sources_;
    sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
  }
  for (DataLink* link : links_) link->source_ = nullptr;
}

void DataSource::setDataset(Dataset* dataset) {
  if (dataset == dataset_) return;
  if (dataset_) {
    auto& sources = dataset_->sources_;
    sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
  }
  dataset_ = dataset;
  if (dataset_) dataset_->sources_.push_back(this);
  activeChanged();
}

bool DataSource::edit() {
  if (!dataset_) return false;
  if (autoEdit && dataset_->state() == DatasetState::Browse) dataset_->edit();
  return dataset_->state() == DatasetState::Edit || dataset_->state() == DatasetState::Insert;
}

void DataSource::addLink(DataLink* link) {
  if (!contains(links_, link)) links_.push_back(link);
}

void DataSource::removeLink(DataLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void DataSource::datasetDestroyed() {
  dataset_ = nullptr;
  activeChanged();
}

// Handlers may detach links (a control closing its window): only links still attached are told.
template <typename Call>
void forEachLink(const std::vector<DataLink*>& links, Call call) {
  const std::vector<DataLink*> snapshot = links;
  for (DataLink* link : snapshot) {
    if (contains(links, link)) call(*link);
  }
}

void DataSource::activeChanged() {
  forEachLink(links_, [](DataLink& l) { l.activeChanged(); });
  if (onStateChange) onStateChange();
}

void DataSource::dataSetChanged() {
  forEachLink(links_, [](DataLink& l) { l.dataSetChanged(); });
  if (onDataChange) onDataChange(nullptr);
}

void DataSource::recordChanged(Field* field) {
  forEachLink(links_, [field](DataLink& l) { l.recordChanged(field); });
  if (onDataChange) onDataChange(field);
}

void DataSource::editingChanged() {
  forEachLink(links_, [](DataLink& l) { l.editingChanged(); });
  if (onStateChange) onStateChange();
}

void DataSource::updateData() {
  forEachLink(links_, [](DataLink& l) { l.updateData(); });
}

}  // namespace korva::db
