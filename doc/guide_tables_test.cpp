// The guide's reference tables are the documentation tables as Markdown,
// byte for byte, so that the guide and the man pages tell the same.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "doc/doc_tables.h"

namespace {

const std::string kSourceDir = VORELIN_SOURCE_DIR;

std::string guide() {
    std::ifstream in(kSourceDir + "/doc/guide.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command reference keeps the markers it has always had.
std::pair<std::string, std::string> markers(const std::string& id) {
    if (id == "command")
        return {"<!-- command reference", "<!-- end of command reference -->"};
    return {"<!-- table " + id, "<!-- end of table " + id + " -->"};
}

TEST(GuideTables, AreTheDocumentationTables) {
    const std::string text = guide();
    for (const std::string& id : doc_table_ids()) {
        const auto [begin_marker, end_marker] = markers(id);
        const size_t begin = text.find(begin_marker);
        ASSERT_NE(begin, std::string::npos) << "the guide has no table " << id;
        const size_t body = text.find('\n', begin) + 1;
        const size_t end = text.find(end_marker, body);
        ASSERT_NE(end, std::string::npos) << "the guide's table " << id << " has no end";
        const std::string expected =
            render_markdown(load_doc_table(kSourceDir + "/doc/tables", id));
        EXPECT_EQ(text.substr(body, end - body), expected)
            << "the guide's table " << id << " differs from doc/tables; it should read:\n"
            << expected;
    }
}

}  // namespace
