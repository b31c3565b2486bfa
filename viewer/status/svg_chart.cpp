/*
 * Draws a BarChart as one string of inline SVG. The chart's height less the top and bottom margins
 * is the room for the bars, and the largest value of all groups fills it, so bars compare across
 * groups. The groups share the width equally and are drawn from left to right. Titles, kinds, tips
 * and labels pass through html_text before they join the markup.
 */
#include "viewer/status/svg_chart.h"

#include <algorithm>
#include <cstdio>

#include "viewer/status/html_text.h"

namespace status {

namespace {

constexpr double kTop = 14;     // room for the values and the scale
constexpr double kBottom = 16;  // room for the group labels
constexpr double kSide = 4;
constexpr double kWidestBar = 28;

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

int64_t largest(const BarChart& chart) {
    int64_t most = 0;
    for (const ChartGroup& g : chart.groups)
        for (const ChartBar& b : g.bars)
            most = std::max(most, b.value);
    return most;
}

}  // namespace

std::string bar_chart_svg(const BarChart& chart) {
    const double width = chart.width;
    const double height = chart.height;
    const double plot = height - kTop - kBottom;
    // At least 1, because bar heights are divided by it: a chart that holds only zeroes would
    // otherwise compute 0 / 0.
    const int64_t most = std::max<int64_t>(largest(chart), 1);
    const size_t groups = std::max<size_t>(chart.groups.size(), 1);
    const double group_width = (width - 2 * kSide) / static_cast<double>(groups);
    std::string svg = "<svg class=\"chart\" role=\"img\" viewBox=\"0 0 " + number(width) + " " +
                      number(height) + "\" preserveAspectRatio=\"xMidYMid meet\" aria-label=\"" +
                      html_text(chart.title) + "\"><title>" + html_text(chart.title) + "</title>";
    // SVG counts y downwards, so the bars stand on the larger y, and a bar of height h starts at
    // base - h.
    const double base = kTop + plot;
    svg += "<line class=\"axis\" x1=\"" + number(kSide) + "\" y1=\"" + number(base) + "\" x2=\"" +
           number(width - kSide) + "\" y2=\"" + number(base) + "\"/>";
    if (!chart.values_on_bars) {
        svg += "<text class=\"scale\" x=\"" + number(kSide) + "\" y=\"10\">" +
               std::to_string(most) + "</text>";
    }
    for (size_t gi = 0; gi < chart.groups.size(); ++gi) {
        const ChartGroup& g = chart.groups[gi];
        const double left = kSide + group_width * static_cast<double>(gi);
        const size_t bars = std::max<size_t>(g.bars.size(), 1);
        // A few bars on a wide chart stay bars, not walls.
        const double bar_width =
            std::min(group_width * 0.8 / static_cast<double>(bars), kWidestBar);
        // Centres the bars in their group. On a chart 200 wide with two groups of two bars, a
        // group is 96 wide, the 38.4 per bar is cut to 28, and the pair starts 20 from the group's
        // left edge.
        const double start = left + (group_width - bar_width * static_cast<double>(bars)) / 2;
        for (size_t bi = 0; bi < g.bars.size(); ++bi) {
            const ChartBar& b = g.bars[bi];
            double h = plot * static_cast<double>(b.value) / static_cast<double>(most);
            // A small count beside a large one stays visible: 1 against 1000 on a plot 70 high
            // would be 0.07 high and is drawn 1 high.
            if (b.value > 0 && h < 1)
                h = 1;
            const double x = start + bar_width * static_cast<double>(bi);
            svg += "<rect class=\"bar " + html_text(b.kind) + "\" data-value=\"" +
                   std::to_string(b.value) + "\" x=\"" + number(x) + "\" y=\"" + number(base - h) +
                   "\" width=\"" + number(std::max(bar_width - 1, 0.5)) + "\" height=\"" +
                   number(h) + "\"><title>" + html_text(b.tip) + "</title></rect>";
            if (chart.values_on_bars) {
                svg += "<text class=\"value\" x=\"" + number(x + bar_width / 2) + "\" y=\"" +
                       number(base - h - 2) + "\">" + std::to_string(b.value) + "</text>";
            }
        }
        if (!g.label.empty()) {
            svg += "<text class=\"label\" x=\"" + number(left + group_width / 2) + "\" y=\"" +
                   number(height - 4) + "\">" + html_text(g.label) + "</text>";
        }
    }
    svg += "</svg>";
    return svg;
}

}  // namespace status
