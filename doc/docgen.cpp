// Writes the man pages from their templates in doc/pages and the tables of
// doc/tables; prints a table as the guide (doc/guide.md) shows it.
//   docgen page <template> <output> <table dir>
//   docgen markdown <table id> <table dir>
#include <cstdio>
#include <optional>
#include <string>

#include "doc/doc_tables.h"
#include "platform/file_system.h"

namespace {

int usage() {
    std::fputs(
        "Usage: docgen page <template> <output> <table dir>\n"
        "       docgen markdown <table id> <table dir>\n",
        stderr);
    return 2;
}

int write_page(const std::string& page_path, const std::string& output, const std::string& dir) {
    platform::FileSystem& fs = platform::posix_file_system();
    const std::optional<std::string> page = platform::read_whole_file(fs, page_path);
    if (!page) {
        std::fprintf(stderr, "docgen: can't read %s\n", page_path.c_str());
        return 1;
    }
    if (!platform::write_whole_file(fs, output, expand_page(*page, dir))) {
        std::fprintf(stderr, "docgen: can't write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "page" && argc == 5)
            return write_page(argv[2], argv[3], argv[4]);
        if (mode == "markdown" && argc == 4) {
            std::fputs(render_markdown(load_doc_table(argv[3], argv[2])).c_str(), stdout);
            return 0;
        }
    } catch (const DocTableError& error) {
        std::fprintf(stderr, "docgen: %s\n", error.what());
        return 1;
    }
    return usage();
}
