/*
 * Turns the batch run's routine limit table and line cost table into the rows and headings of the
 * function-line windows. Limits are filtered per family in kFamilies order and sorted by first
 * routine, so every ISR row comes before the MP rows. Commands that cost more than one line are
 * collected in a map keyed by cost, which yields groups in ascending cost while each group keeps
 * its names in table order.
 */
#include "aux_windows/function_line_tables.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "command_table/batch_run.h"
#include "platform/latin1_text.h"

namespace {

// The families in the order the table shows them.
constexpr std::string_view kFamilies[] = {"ISR", "MP"};

QString RoutineRange(std::string_view family, int first, int last) {
    const QString f = Latin1(family);
    // A single routine shows as "MP5". Otherwise family "ISR" with 7 and 15 gives "ISR7 ~ ISR15".
    if (first == last) return f + QString::number(first);
    return QStringLiteral("%1%2 ~ %1%3").arg(f).arg(first).arg(last);
}

// The limits of one family in ascending routine numbers.
std::vector<RoutineLimitEntry> FamilyLimits(std::string_view family) {
    std::vector<RoutineLimitEntry> entries;
    for (const RoutineLimitEntry& e : RoutineLimitTable())
        if (e.family == family) entries.push_back(e);
    std::sort(
        entries.begin(), entries.end(),
        [](const RoutineLimitEntry& a, const RoutineLimitEntry& b) { return a.first < b.first; });
    return entries;
}

}  // namespace

std::vector<RoutineLimitRow> RoutineLimitRows() {
    std::vector<RoutineLimitRow> rows;
    for (std::string_view family : kFamilies)
        for (const RoutineLimitEntry& e : FamilyLimits(family))
            rows.push_back({RoutineRange(family, e.first, e.last), e.lines});
    return rows;
}

QString RoutineLimitHeading() {
    QStringList covered;
    for (std::string_view family : kFamilies) {
        const std::vector<RoutineLimitEntry> entries = FamilyLimits(family);
        if (entries.empty()) continue;
        // The heading spans from the lowest first routine to the largest last routine of the
        // family, so gaps between entries do not show. A family with no entries is left out of the
        // heading.
        int last = entries.front().last;
        for (const RoutineLimitEntry& e : entries) last = std::max(last, e.last);
        covered << RoutineRange(family, entries.front().first, last);
    }
    return QStringLiteral("Maximum Function Lines for ") + covered.join(QStringLiteral(" and "));
}

std::vector<MultipleLineGroup> MultipleLineGroups() {
    std::map<int, QStringList> byCost;
    for (const LineCostEntry& e : LineCostTable())
        if (e.cost > 1) byCost[e.cost] << QStringLiteral("NXK_") + Latin1(e.name);
    std::vector<MultipleLineGroup> groups;
    for (auto& [cost, names] : byCost) groups.push_back({cost, names});
    return groups;
}
