// Bar charts as inline SVG, drawn by the page itself: no script and no
// file fetched. Each bar carries its value (data-value) and a tooltip.
#ifndef VORELIN_VIEWER_STATUS_SVG_CHART_H
#define VORELIN_VIEWER_STATUS_SVG_CHART_H

#include <cstdint>
#include <string>
#include <vector>

namespace status {

struct ChartBar {
    int64_t value = 0;
    std::string tip;   // the tooltip, plain text
    std::string kind;  // a CSS class that colours the bar
};

struct ChartGroup {
    std::string label;  // under the group; empty for none
    std::vector<ChartBar> bars;
};

struct BarChart {
    std::string title;  // read out for the chart as a whole
    int width = 300;
    int height = 100;
    bool values_on_bars = false;  // each bar's value above it
    std::vector<ChartGroup> groups;
};

std::string bar_chart_svg(const BarChart& chart);

}  // namespace status

#endif
