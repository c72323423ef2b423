/*
 * Connects one Dataset to the controls that show it, passing each dataset change on to every
 * attached DataLink and then to the source's own callbacks. A source lists itself in the dataset's
 * sources_, and each link keeps source_ and its slot_ in links_; both sides are updated together,
 * so either one can detach first. A link detached while a change is being passed on leaves a null
 * slot, which is compacted once the outermost pass ends.
 */
#include "platform/db/datasource.h"

#include <algorithm>

namespace korva::db {

DataLink::~DataLink() {
  // Detaching removes this link from its source, so the source never calls a destroyed link.
  if (source_) source_->removeLink(this);
}

void DataLink::setDataSource(DataSource* source) {
  if (source == source_) return;
  if (source_) source_->removeLink(this);
  source_ = source;
  if (source_) source_->addLink(this);
  // activeChanged() runs only when the source really changed.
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
    // The dataset stops listing this source, and every link forgets it, so no pointer to it
    // remains.
    auto& sources = dataset_->sources_;
    sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
  }
  for (DataLink* link : links_) {
    if (link) link->source_ = nullptr;
  }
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
  // With autoEdit, a browsing dataset enters edit (Dataset::edit inserts when it is empty). The
  // result tells whether the dataset is now editing or inserting.
  if (autoEdit && dataset_->state() == DatasetState::Browse) dataset_->edit();
  return dataset_->state() == DatasetState::Edit || dataset_->state() == DatasetState::Insert;
}

bool DataSource::attached(const DataLink* link) const {
  // A stale slot_ (for example one from another source) fails the check, so a link is never added
  // twice or removed wrongly.
  return link->slot_ < links_.size() && links_[link->slot_] == link;
}

void DataSource::addLink(DataLink* link) {
  if (attached(link)) return;
  link->slot_ = links_.size();
  links_.push_back(link);
}

void DataSource::removeLink(DataLink* link) {
  if (!attached(link)) return;
  // While links are being told, the slot is only emptied, so the indexes of the running loop stay
  // valid; vacant_ counts the empty slots.
  if (telling_ > 0) {
    links_[link->slot_] = nullptr;
    ++vacant_;
    return;
  }
  // Controls go newest first, from the end of the list: nothing to move then.
  const std::size_t slot = link->slot_;
  links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(slot));
  for (std::size_t i = slot; i < links_.size(); ++i) {
    // The links after the erased slot move down by one, so their slot_ values are renumbered.
    if (links_[i]) links_[i]->slot_ = i;
  }
}

void DataSource::compact() const {
  if (vacant_ == 0) return;
  // The empty slots are removed and every remaining link is renumbered to its new index.
  std::erase(links_, nullptr);
  for (std::size_t i = 0; i < links_.size(); ++i) links_[i]->slot_ = i;
  vacant_ = 0;
}

const std::vector<DataLink*>& DataSource::links() const {
  // While links are being told, the list can hold nulls.
  if (telling_ == 0) compact();
  return links_;
}

void DataSource::datasetDestroyed() {
  dataset_ = nullptr;
  activeChanged();
}

// Handlers may detach links (a control closing its window): only links still attached are
// told, and links attached meanwhile wait for the next change.
template <typename Call>
void DataSource::forEachLink(Call call) {
  struct Telling {
    const DataSource& source;
    int& depth;
    // Telling counts the nesting depth and compacts on leaving the outermost pass, even when a
    // handler throws.
    explicit Telling(DataSource& s) : source(s), depth(s.telling_) { ++depth; }
    ~Telling() {
      if (--depth == 0) source.compact();
    }
  } telling(*this);
  // The count is fixed before the loop, so links added during it are not told this time.
  const std::size_t count = links_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (DataLink* link = links_[i]) call(*link);
  }
}

void DataSource::activeChanged() {
  forEachLink([](DataLink& l) { l.activeChanged(); });
  if (onStateChange) onStateChange();
}

void DataSource::dataSetChanged() {
  forEachLink([](DataLink& l) { l.dataSetChanged(); });
  // A null field tells the onDataChange handler that the whole dataset changed.
  if (onDataChange) onDataChange(nullptr);
}

void DataSource::recordChanged(Field* field) {
  forEachLink([field](DataLink& l) { l.recordChanged(field); });
  if (onDataChange) onDataChange(field);
}

void DataSource::editingChanged() {
  forEachLink([](DataLink& l) { l.editingChanged(); });
  if (onStateChange) onStateChange();
}

void DataSource::updateData() {
  forEachLink([](DataLink& l) { l.updateData(); });
}

}  // namespace korva::db
