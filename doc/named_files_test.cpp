// The guides name files of the source tree for readers to open: the README
// and the guide link to each other, and HACKING.md sends engineers to the
// file of each rule. A file that moves without its mention leaves a guide
// that sends them nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSourceDir = VORELIN_SOURCE_DIR;

std::string text_of(const std::filesystem::path& file) {
    std::ifstream in(kSourceDir / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The targets of the Markdown links to other files (not to a heading).
std::vector<std::string> linked_files(const std::string& text) {
    std::vector<std::string> targets;
    const std::regex link("\\]\\(([^)#]+)\\)");
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it)
        targets.push_back((*it)[1]);
    return targets;
}

// Code spans that are paths in the tree: a folder and a name, nothing to
// fill in; paths under the build folder exist only after a build.
std::vector<std::string> named_paths(const std::string& text) {
    std::vector<std::string> paths;
    const std::regex span("`([A-Za-z0-9_.-]+/[A-Za-z0-9_./-]*)`");
    for (std::sregex_iterator it(text.begin(), text.end(), span), end; it != end; ++it) {
        const std::string path = (*it)[1];
        if (path.rfind("build/", 0) != 0)
            paths.push_back(path);
    }
    return paths;
}

TEST(NamedFiles, EveryLinkOfTheGuidesReachesAFile) {
    for (const std::filesystem::path file : {"README.md", "HACKING.md", "doc/guide.md"}) {
        const std::vector<std::string> targets = linked_files(text_of(file));
        EXPECT_FALSE(targets.empty()) << file;
        for (const std::string& target : targets)
            EXPECT_TRUE(std::filesystem::exists(kSourceDir / file.parent_path() / target))
                << file << " links to " << target;
    }
}

TEST(NamedFiles, EveryPathHackingNamesExists) {
    const std::vector<std::string> paths = named_paths(text_of("HACKING.md"));
    EXPECT_GT(paths.size(), 20u);
    for (const std::string& path : paths)
        EXPECT_TRUE(std::filesystem::exists(kSourceDir / path)) << "HACKING.md names " << path;
}

}  // namespace
