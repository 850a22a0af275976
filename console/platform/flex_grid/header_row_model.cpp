/*
 * Shows only row 0 of a source model as a one-row table. setSource resets this model around the
 * source swap and drops the old source's connections. Follow then forwards the source's signals.
 * Column changes pass through one for one, data changes pass only where they touch row 0, and row
 * insertions or removals starting at row 0 become a full reset. connections_ is the shared state
 * that lets the next setSource undo the previous Follow.
 */
#include "platform/flex_grid/header_row_model.h"

namespace flex_grid_detail {

void HeaderRowModel::setSource(QAbstractItemModel* source) {
    beginResetModel();
    // The old source's signals must stop reaching this model before source_ points elsewhere, or
    // its changes would be reported against the new source.
    for (const QMetaObject::Connection& c : connections_) disconnect(c);
    connections_.clear();
    source_ = source;
    if (source_) Follow();
    endResetModel();
}

int HeaderRowModel::rowCount(const QModelIndex& parent) const {
    // A source with no rows gives no header row; a source with 3 or 3000 rows gives exactly 1.
    return parent.isValid() || !source_ || source_->rowCount() == 0 ? 0 : 1;
}

int HeaderRowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !source_ ? 0 : source_->columnCount();
}

QVariant HeaderRowModel::data(const QModelIndex& index, int role) const {
    // Only row 0 maps to the source; any other row yields an empty QVariant.
    if (!source_ || index.row() != 0) return {};
    return source_->index(0, index.column()).data(role);
}

Qt::ItemFlags HeaderRowModel::flags(const QModelIndex& index) const {
    if (!source_ || index.row() != 0) return Qt::NoItemFlags;
    return source_->flags(source_->index(0, index.column()));
}

void HeaderRowModel::Follow() {
    // Each connection is kept in connections_ so that setSource can disconnect it.
    const auto on = [this](auto signal, auto slot) {
        connections_ << connect(source_, signal, this, slot);
    };
    on(&QAbstractItemModel::dataChanged,
       [this](const QModelIndex& tl, const QModelIndex& br, const QList<int>& roles) {
           // A change of rows 3 to 5 is dropped; a change of rows 0 to 5, columns 2 to 4, is
           // emitted for row 0, columns 2 to 4.
           if (tl.row() > 0) return;
           emit dataChanged(index(0, tl.column()), index(0, br.column()), roles);
       });
    on(&QAbstractItemModel::columnsAboutToBeInserted,
       [this](const QModelIndex&, int first, int last) { beginInsertColumns({}, first, last); });
    on(&QAbstractItemModel::columnsInserted, [this] { endInsertColumns(); });
    on(&QAbstractItemModel::columnsAboutToBeRemoved,
       [this](const QModelIndex&, int first, int last) { beginRemoveColumns({}, first, last); });
    on(&QAbstractItemModel::columnsRemoved, [this] { endRemoveColumns(); });
    // Rows only matter where row 0 comes or goes.
    on(&QAbstractItemModel::rowsAboutToBeInserted, [this](const QModelIndex&, int first) {
        // An insert at row 7 leaves row 0 alone and is ignored; an insert at row 0 changes what
        // this model shows.
        if (first == 0) beginResetModel();
    });
    on(&QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first) {
        if (first == 0) endResetModel();
    });
    on(&QAbstractItemModel::rowsAboutToBeRemoved, [this](const QModelIndex&, int first) {
        if (first == 0) beginResetModel();
    });
    on(&QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first) {
        if (first == 0) endResetModel();
    });
    on(&QAbstractItemModel::modelAboutToBeReset, [this] { beginResetModel(); });
    on(&QAbstractItemModel::modelReset, [this] { endResetModel(); });
    on(&QAbstractItemModel::layoutAboutToBeChanged, [this] { emit layoutAboutToBeChanged(); });
    on(&QAbstractItemModel::layoutChanged, [this] { emit layoutChanged(); });
}

}  // namespace flex_grid_detail
