// The journal as one run keeps it: opened when the run starts, fed with
// each message's identity and the actions the runner saw its scripts take,
// written in one transaction per durable batch (after the batch's sync and
// before its originals go), and closed with the run's own row and a purge.
// It also remembers the packets /U unpacked, with the batch of their
// messages, so that none is unpacked twice.
// It never stops mail: whatever SQLite refuses is logged once at '!' (so
// the summary on standard error counts it) and the run goes on without it.
#ifndef VORELIN_TRACKER_JOURNAL_RUN_JOURNAL_H
#define VORELIN_TRACKER_JOURNAL_RUN_JOURNAL_H

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "formats/journal.h"
#include "platform/env.h"
#include "tracker/journal/gathered_rows.h"
#include "tracker/journal/undo_log.h"
#include "tracker/state/batch_journal.h"
#include "tracker/state/config.h"
#include "tracker/state/durable_batch.h"
#include "tracker/state/log.h"
#include "tracker/state/message_state.h"
#include "tracker/state/outcome_listener.h"
#include "tracker/state/unpacked_packets.h"

// What of the run the journal works with.
struct JournalRunParts {
    platform::Env env;
    Log& log;
    const ConfigRecord& record;
    const std::string& message_path;  // of the message being processed
    DurableBatch& batch;
    OutcomeListener*& listener;  // the journal hears the actions' outcomes
};

class RunJournal final : public BatchJournal, public OutcomeListener, public UnpackedPackets {
public:
    // The journal of vorelin.conf's `Journal`, attached to the run; none
    // when it is switched off or cannot be opened (logged at '!').
    static std::unique_ptr<RunJournal> open(const JournalRunParts& run);
    ~RunJournal() override;
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    // A message just analysed: keeps its identity for its row. True, after
    // finishing its removal, when an earlier run handed it over and was
    // about to remove it: it must not go through the scripts again.
    bool message_started(const MessageState& message);
    // True when `DupeHistoryDays` is on and the journal saw the message
    // within that many days.
    bool seen_in_earlier_runs();
    // The scripts are done with the message; `removals_before` is how many
    // originals waited before they ran.
    void message_finished(const MessageState& message, size_t removals_before);

    // Every batch is settled: writes the run's row, purges what is older
    // than `JournalDays`, and lets go of the run.
    void finish();

    void before_write(const UndoNote& note) override;
    void batch_closed(uint64_t number) override;
    bool batch_durable(uint64_t number) override;
    void batch_settled(uint64_t number, bool synced, const std::vector<int>& removal_errors,
                       const std::vector<bool>& copies_taken_back) override;

    bool records(Command command) const override;
    void command_done(const CommandOutcome& outcome) override;

    int64_t unpacked_by(const std::string& path, const PacketStamp& stamp) override;
    void packet_unpacked(uint64_t batch, const std::string& path,
                         const PacketStamp& stamp) override;

private:
    // One row, or with `last` every row from `id` to `last` still handed
    // over, set done.
    struct Update {
        int64_t id;
        std::string state, fate, reason;
        int64_t last = 0;
    };
    struct UnpackedPacket {
        std::string path;
        PacketStamp stamp;
    };

    RunJournal(const JournalRunParts& run, std::unique_ptr<JournalFile> file);
    // Under the lock: gives up on the journal for the rest of the run.
    void give_up(const std::string& why);
    // Logs what went wrong since the last call; on the run's thread.
    void report();
    // Writes what waits, in the transaction under way; under file_lock_.
    bool write_waiting(const std::vector<Update>& updates, GatheredRows& unwritten,
                       GatheredRows& batch);
    bool write_rows(GatheredRows& rows);
    // One transaction of them and of the batch's packets; false, with why,
    // when it was rolled back.
    // What one batch's transaction writes, and how far it came.
    struct BatchWrite {
        uint64_t number = 0;
        bool made = false;      // by prepare(), and not yet taken
        bool given_up = false;  // the journal had been given up
        bool open = false;      // the transaction waits for its commit
        std::string why;        // of a failure
        GatheredRows batch;
        std::vector<Update> updates;
        GatheredRows unwritten;
        std::vector<UnpackedPacket> packets;
        uint64_t noted = 0;
        bool empty() const;
    };
    // Takes what batch `number` writes out of the queues.
    BatchWrite take_batch(uint64_t number);
    // Begins its transaction and writes it, all but the commit; false,
    // rolled back with why, when SQLite refused.
    bool begin_batch(BatchWrite& write);
    bool commit_batch(BatchWrite& write);
    // Under file_lock_.
    void roll_back(BatchWrite& write);
    // On its own thread while the batch's files sync.
    void prepare(uint64_t number);
    // A prepared batch that was never made durable: rolled back, and what
    // it took waits in the queues again.
    void take_back_prepared();
    // How much of the message's body may wait in memory for its hash.
    size_t body_bytes_to_keep(const MessageState& message);
    // The journal cannot speak for the batches: their notes must never be
    // taken back. False when that is not sure on the disk.
    bool void_undo_notes();

    JournalRunParts t_;
    std::string path_;
    std::mutex lock_;       // the queues below and failed_
    std::mutex file_lock_;  // file_: the batch's worker writes it too
    std::unique_ptr<JournalFile> file_;
    // vorelin.und; none when it could not be opened.
    std::unique_ptr<UndoLog> undo_;
    // Batches with notes in it, until they are durable.
    std::vector<uint64_t> noted_batches_;
    std::string failure_;  // not yet logged
    bool failed_ = false;
    int64_t run_ = 0;
    int64_t started_ = 0;
    int64_t messages_ = 0;
    std::map<std::string, int64_t, std::less<>> counts_;
    std::unordered_map<uint64_t, GatheredRows> batches_;
    GatheredRows unwritten_;  // of batches that could not be flushed
    std::vector<Update> updates_;
    // Packets whose messages are in a batch not yet durable, by batch.
    std::unordered_map<uint64_t, std::vector<UnpackedPacket>> packets_;
    // Messages earlier runs left handed over, by source path.
    std::unordered_map<std::string, std::vector<JournalHandedOver>> handed_over_;
    std::vector<int64_t> handed_hashes_checked_;
    // The message between message_started and message_finished.
    GatheredRows current_;
    bool has_current_ = false;
    std::vector<JournalMessage> rows_;  // reused for the rows written; under file_lock_
    BatchWrite prepared_;
    // Bodies kept for their hash in the batch being gathered.
    uint64_t kept_batch_ = 0;
    size_t kept_bytes_ = 0;
    // Makes prepared_; joined before prepared_ is used. Last, so that it is
    // joined before anything it works with goes.
    std::jthread preparing_;
};

#endif
