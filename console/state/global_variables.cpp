/*
 * Keeps one GlobalVariables for the run, made on the first Globals() call, and copies the six
 * graph ranges to and from record order.
 */
#include "state/global_variables.h"

std::array<float, 6> GlobalVariables::GraphRanges() const {
    return {GraphXmin, GraphXmax, GraphYmin, GraphYmax, GraphZmin, GraphZmax};
}

void GlobalVariables::SetGraphRanges(const std::array<float, 6>& ranges) {
    GraphXmin = ranges[0];
    GraphXmax = ranges[1];
    GraphYmin = ranges[2];
    GraphYmax = ranges[3];
    GraphZmin = ranges[4];
    GraphZmax = ranges[5];
}

GlobalVariables& Globals() {
    static GlobalVariables globals;
    return globals;
}
