// Each tool's manual page (docs/) shows its --help text, which the option
// tables write: the page's block must be the program's output, so the two
// cannot drift apart. And the text fits a terminal of 80 columns.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string kDocs = ZOVA_DOCS_DIR;

// The lines of the page's block that starts "$ PROGRAM --help", up to the
// block's closing fence; "" when the page has no such block.
std::string HelpBlock(const std::string& page, const std::string& program) {
    const std::string opening = "```\n$ " + program + " --help\n";
    const size_t start = page.find(opening);
    if (start == std::string::npos) return "";
    const size_t from = start + opening.size();
    const size_t end = page.find("\n```", from - 1);
    return end == std::string::npos ? "" : page.substr(from, end + 1 - from);
}

TEST(ToolManuals, EachPageShowsTheProgramsHelpText) {
    const struct {
        const char* program;
        const char* binary;
        const char* page;
    } tools[] = {
        {"zova-score", ZOVA_SCORE_BIN, "zova-score.md"},
        {"zova-check", ZOVA_CHECK_BIN, "zova-check.md"},
        {"zova-sim", ZOVA_SIM_BIN, "zova-check.md"},
    };
    for (const auto& tool : tools) {
        const Outcome help = RunProgram(tool.binary, {"--help"});
        ASSERT_EQ(help.status, 0) << tool.program;
        const std::string page = ReadFileBytes(kDocs + "/" + tool.page);
        ASSERT_FALSE(page.empty()) << tool.page;
        EXPECT_EQ(HelpBlock(page, tool.program), help.out)
            << "docs/" << tool.page << " does not show what `" << tool.program
            << " --help` prints; copy the output into its block";
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 78u) << tool.program << ": " << line;
    }
}

}  // namespace
