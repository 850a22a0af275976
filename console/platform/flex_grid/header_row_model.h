// Row 0 of a table model alone, for the view that shows a grid's fixed
// header row: the rows below it can be added, removed and rewritten without
// that view hearing of it.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QMetaObject>

namespace flex_grid_detail {

class HeaderRowModel : public QAbstractTableModel {
  public:
    explicit HeaderRowModel(QObject* parent) : QAbstractTableModel(parent) {}

    void setSource(QAbstractItemModel* source);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    void Follow();

    QAbstractItemModel* source_ = nullptr;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace flex_grid_detail
