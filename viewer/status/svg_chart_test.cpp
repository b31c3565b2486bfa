/*
 * Checks bar_chart_svg by reading the bars back out of its text with a regular expression, and by
 * searching that text for escaped names and tooltips.
 */
#include "viewer/status/svg_chart.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The value and the height of each bar, in the order drawn.
std::vector<std::pair<int, double>> bars_of(const std::string& svg) {
    std::vector<std::pair<int, double>> bars;
    // The [^>]* keeps a match inside one tag, so a value is paired with the height of its own
    // rect.
    const std::regex bar("data-value=\"(\\d+)\"[^>]* height=\"([0-9.]+)\"");
    for (std::sregex_iterator it(svg.begin(), svg.end(), bar), end; it != end; ++it)
        bars.emplace_back(std::stoi((*it)[1]), std::stod((*it)[2]));
    return bars;
}

TEST(SvgChart, BarsStandInProportionAndNamesAreText) {
    status::BarChart chart;
    chart.title = "Mail for <2:5020/1>";
    chart.width = 200;
    chart.height = 130;  // 100 pixels of bars between the margins
    chart.groups = {{"24 h", {{1, "1 packed", "packed"}, {0, "0 bounced", "bounced"}}},
                    {"7 d", {{4, "4 packed", "packed"}, {2, "2 bounced", "bounced"}}}};
    const std::string svg = status::bar_chart_svg(chart);
    // The largest value, 4, takes the 100 pixels that margins of 14 and 16 leave of 130; 1 then
    // gives 25 and 2 gives 50.
    EXPECT_EQ(bars_of(svg),
              (std::vector<std::pair<int, double>>{{1, 25.0}, {0, 0.0}, {4, 100.0}, {2, 50.0}}));
    EXPECT_NE(svg.find("aria-label=\"Mail for &lt;2:5020/1&gt;\""), std::string::npos);
    EXPECT_EQ(svg.find("<2:5020/1>"), std::string::npos);
    EXPECT_NE(svg.find("<title>4 packed</title>"), std::string::npos);
}

TEST(SvgChart, NothingToDrawStillDraws) {
    status::BarChart chart;
    chart.groups = {{"", {{0, "none", "day"}}}};
    // With a largest value of 0 the scale is taken as 1, so the bar's height is 0 and not a NaN.
    EXPECT_EQ(bars_of(status::bar_chart_svg(chart)), (std::vector<std::pair<int, double>>{{0, 0}}));
    chart.groups.clear();
    const std::string empty = status::bar_chart_svg(chart);
    EXPECT_EQ(empty.rfind("<svg", 0), 0u);
    EXPECT_NE(empty.find("</svg>"), std::string::npos);
}

}  // namespace
