// A table model that holds more rows than a grid shows of it: a log whose
// rows are laid out once, at the most it can ever show, so that showing one
// more row is a count that changes, not a row that every view of the model
// has to insert (its headers, scroll range, selection and index bookkeeping
// all take part in an insertion).
//
// A FlexGrid showing such a model shows, counts and reaches (drawing,
// scrolling, pointer, keyboard) its first shownRows() rows only; the rows
// past them are the model's room to grow into and stay empty.
#pragma once

#include <QAbstractTableModel>

class ShownRowsModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // How many rows, from row 0, are shown; never more than rowCount().
    virtual int shownRows() const = 0;
    // Shows the first `rows` rows. Rows no longer shown lose their contents
    // (they come back empty); more rows than the model holds are added to
    // it first.
    virtual void setShownRows(int rows) = 0;
};
