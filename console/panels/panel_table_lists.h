// The lists that many panel rows share, for the family files of the panel
// table. Each is a constant array that a row names as its slot's list.
#pragma once

#include "panels/panel_table.h"

namespace panels::lists {

inline constexpr std::string_view kSingleAxes[] = {"X", "Y", "Z", "U"};

// The axis sets, then the bVAR names from index 15.
inline constexpr ListRun kAxisSetsBVar[] = {AxisSets(), NamesWhileShown(kBVarNames)};
// The four single axes, then the bVAR names from index 4.
inline constexpr ListRun kSingleAxesBVar[] = {Items(kSingleAxes), NamesWhileShown(kBVarNames)};
// The four single axes alone.
inline constexpr ListRun kSingleAxesOnly[] = {Items(kSingleAxes)};
// The decimal texts of First to Last, then the bVAR names right behind them.
template <int First, int Last>
inline constexpr ListRun kNumbersBVar[] = {Numbers(First, Last), NamesWhileShown(kBVarNames)};
// The decimal texts of First to Last alone.
template <int First, int Last>
inline constexpr ListRun kNumbersOnly[] = {Numbers(First, Last)};

// Name lists offered while ShowVariableNames is set.
inline constexpr ListRun kVarNamesWhileShown[] = {NamesWhileShown(kVarNames)};
inline constexpr ListRun kBVarNamesWhileShown[] = {NamesWhileShown(kBVarNames)};
inline constexpr ListRun kIsrNamesWhileShown[] = {NamesWhileShown(kIsrNames)};

// Name lists offered always.
inline constexpr ListRun kVarNamesAlways[] = {NamesAlways(kVarNames)};
inline constexpr ListRun kBVarNamesAlways[] = {NamesAlways(kBVarNames)};
inline constexpr ListRun kIsrNamesAlways[] = {NamesAlways(kIsrNames)};
inline constexpr ListRun kMpNamesAlways[] = {NamesAlways(kMpNames)};

// Tool tips several families share.
inline constexpr std::string_view kTipPlusMinus2G = "-2,000,000,000 ~ +2,000,000,000";

}  // namespace panels::lists
