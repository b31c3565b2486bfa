// The index as the compiler writes it: records collected into large blocks
// so that a nodelist of tens of thousands of entries costs a few writes, not
// one per record. The new index is written beside the old one, which stays
// in place, whole, until the run ends normally; only then is the new one,
// pushed to the disk, renamed over it.
#ifndef VORELIN_INDEXTOOLS_COMPILER_INDEX_WRITER_H
#define VORELIN_INDEXTOOLS_COMPILER_INDEX_WRITER_H

#include <optional>
#include <string>

#include "formats/node_index_file.h"
#include "platform/file_status.h"
#include "platform/staged_file.h"

class IndexWriter {
public:
    // Writes the index that will replace `path`.
    IndexWriter(platform::FileSystem& fs, std::string path);

    // Begins the new index under a temporary name beside `path`. A
    // directory under the index's name is refused here, before any work,
    // since nothing could replace it later.
    platform::FileStatus create();

    // Adds one record; false when a block could not be written.
    bool add(const IndexRecord& record);

    // Writes what is left and puts the new index in place of the old one;
    // true when every record reached the disk and the index is in place.
    // Otherwise the old index stays as it was.
    bool finish();

    // Drops the new index; the old one stays as it was.
    void abandon();

private:
    bool write_block();

    platform::FileSystem& fs_;
    std::string path_;
    std::optional<platform::StagedFile> file_;
    std::string block_;
};

#endif
