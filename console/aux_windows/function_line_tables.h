// What the two function-line windows show, taken from the batch run's own
// rules (the routine line limits and the line cost of each command), so that
// the pictures always say what the check before a run enforces.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One row of the line-limit table: a range of routines and their limit.
struct RoutineLimitRow {
    QString routines;  // "ISR7 ~ ISR15"; a range of one routine is "MP5"
    int lines;
};

// The line limits, interrupt routines first, then macro programs, each
// family in ascending routine numbers.
std::vector<RoutineLimitRow> RoutineLimitRows();

// The heading of the line-limit table, naming the routines it covers:
// "Maximum Function Lines for ISR1 ~ ISR20 and MP1 ~ MP157".
QString RoutineLimitHeading();

// The commands that take more than one line inside a routine, grouped by
// their cost in ascending order; within a group in catalogue order, by the
// names the device library exports them under ("NXK_ARC_CW").
struct MultipleLineGroup {
    int lines;
    QStringList functions;
};
std::vector<MultipleLineGroup> MultipleLineGroups();

// The heading of the list of those commands.
inline const QString kMultipleLineHeading = QStringLiteral("Functions occupying multiple Flines");
