// The index as the compiler writes it: records collected into large blocks
// so that a nodelist of tens of thousands of entries costs a few writes, not
// one per record. The file is created (or emptied) before the first record.
#ifndef VORELIN_INDEXTOOLS_COMPILER_INDEX_WRITER_H
#define VORELIN_INDEXTOOLS_COMPILER_INDEX_WRITER_H

#include <memory>
#include <string>

#include "formats/node_index_file.h"
#include "platform/file_system.h"

class IndexWriter {
public:
    explicit IndexWriter(std::unique_ptr<platform::File> file);

    // Adds one record; false when a block could not be written.
    bool add(const IndexRecord& record);

    // Writes what is left and closes the file; true when every record
    // reached it.
    bool finish();

private:
    bool write_block();

    std::unique_ptr<platform::File> file_;
    std::string block_;
};

#endif
