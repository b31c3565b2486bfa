// Writes the seed corpora of the fuzz targets from the example node: its
// messages, scripts, templates, nodelist, configuration, and the messages and
// packets that a tracker run over it writes.
//
//   write_corpus <corpus directory>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_node.h"
#include "platform/file_system.h"
#include "tracker/run/vorelinn.h"

namespace {

using fuzzing::MemoryFileSystem;

bool ends_with(const std::string& text, const std::string& end) {
    // The size test comes first: for a shorter text the subtraction would wrap round and compare
    // would throw.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool is_packet(const std::string& path) {
    for (const char* end : {".pkt", ".out", ".cut", ".hut", ".dut", ".iut"})
        if (ends_with(path, end))
            return true;
    return false;
}

// Every file below `directory`, by path.
void walk(MemoryFileSystem& fs, const std::string& directory, std::vector<std::string>& paths) {
    auto names = fs.list_directory(directory);
    if (!names)
        return;
    for (const std::string& name : *names) {
        // Paths from the top carry no leading slash, which the "nodelist/" and "vorelin.conf"
        // tests in put_inputs rely on.
        const std::string path = directory.empty() ? name : directory + "/" + name;
        if (fs.stat(path)->is_directory)
            walk(fs, path, paths);
        else
            paths.push_back(path);
    }
}

// Writes seeds to the real disk, one folder per target below the root. A failed write doesn't stop
// the rest; it is remembered for the exit code.
class CorpusWriter {
public:
    explicit CorpusWriter(std::string root) : root_(std::move(root)) {}

    void put(const std::string& target, const std::string& name, const std::string& bytes) {
        platform::FileSystem& disk = platform::posix_file_system();
        // Results are ignored because the directories may already exist; if one is truly missing,
        // the write below fails and is reported. The root has to come before the folder in it.
        disk.make_directory(root_);
        disk.make_directory(root_ + "/" + target);
        // Slashes become underscores so that each seed lies directly in its target's folder:
        // "netmail/1.msg" is written as "netmail_1.msg".
        std::string flat = name;
        for (char& c : flat)
            if (c == '/')
                c = '_';
        if (!platform::write_whole_file(disk, root_ + "/" + target + "/" + flat, bytes)) {
            std::fprintf(stderr, "write_corpus: can't write %s/%s\n", target.c_str(), flat.c_str());
            failed_ = true;
        }
    }
    bool failed() const { return failed_; }

private:
    std::string root_;
    bool failed_ = false;
};

// What the node holds before a run: its inputs, by kind.
void put_inputs(MemoryFileSystem& node, CorpusWriter& out) {
    std::vector<std::string> paths;
    walk(node, "", paths);
    std::string configuration;
    // A missing file adds an empty piece but keeps its separator, so the files after it hold their
    // place in the sequence.
    for (size_t i = 0; i < std::size(fuzzing::kConfigurationFiles); ++i) {
        if (i > 0)
            configuration += fuzzing::kFileSeparator;
        configuration += node.contents(fuzzing::kConfigurationFiles[i]).value_or("");
    }
    out.put("binary_config", "example", configuration);
    for (const std::string& path : paths) {
        const std::string bytes = *node.contents(path);
        // The first match decides, so a ".msg" file below nodelist/ would count as a message. A
        // file that fits no kind is passed over.
        if (ends_with(path, ".msg"))
            out.put("stored_message", path, bytes);
        else if (ends_with(path, ".scr"))
            out.put("script", path, bytes);
        else if (ends_with(path, ".tpl"))
            out.put("template", path, bytes);
        else if (path.rfind("nodelist/", 0) == 0)
            out.put("nodelist", path, bytes);
        else if (path == "vorelin.conf")
            out.put("vorelin_conf", path, bytes);
    }
}

// What a run over the node writes: new messages and packets.
void put_outputs(MemoryFileSystem& before, MemoryFileSystem& after, const std::string& label,
                 CorpusWriter& out) {
    std::vector<std::string> paths;
    walk(after, "", paths);
    for (const std::string& path : paths) {
        // Goes by name alone: a file that was there before the run is skipped even if the run
        // changed it.
        if (before.contents(path))
            continue;
        if (ends_with(path, ".msg"))
            out.put("stored_message", label + "_" + path, *after.contents(path));
        else if (is_packet(path))
            out.put("packet", label + "_" + path, *after.contents(path));
    }
}

void run_over(const MemoryFileSystem& node, const std::string& label, CorpusWriter& out) {
    fuzzing::Surroundings run(node);
    // A separate copy, since node is const here and put_outputs takes a non-const reference; being
    // deep, it keeps the state before the run.
    MemoryFileSystem before(node);
    const int code = run_vorelinn(run.env(), {});
    // A run that ends badly is reported, but what it wrote is still collected and the exit code of
    // main is not affected.
    if (code != 0) {
        std::fprintf(stderr, "write_corpus: the %s run ended with %d\n", label.c_str(), code);
        std::fputs(run.console.text().c_str(), stderr);
    }
    // Set to any value, even an empty one, the variable prints the tracker's log.
    if (std::getenv("WRITE_CORPUS_LOG"))
        std::fputs(run.fs.contents("vorelin.log").value_or("").c_str(), stderr);
    put_outputs(before, run.fs, label, out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_corpus <corpus directory>\n", stderr);
        return 2;
    }
    CorpusWriter out(argv[1]);
    MemoryFileSystem node = fuzzing::example_node();
    put_inputs(node, out);
    run_over(node, "example", out);
    // The label keeps apart the outputs of the two runs, which may use the same paths.
    run_over(fuzzing::example_node({fuzzing::kEveryCommandScript}), "every", out);
    return out.failed() ? 1 : 0;
}
