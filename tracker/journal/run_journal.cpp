#include "tracker/journal/run_journal.h"

#include <algorithm>
#include <utility>

#include "common/command_table.h"
#include "platform/file_status.h"
#include "tracker/journal/batch_take_back.h"

namespace {

constexpr int64_t kDay = 24 * 60 * 60;

// The bodies a batch keeps for their hash, at most: the worker hashes them
// while the run goes on, and a batch of large messages costs no more memory.
constexpr size_t kKeptBodyBytesPerBatch = 1 << 20;

// The commands that act on the mail; conditions and flags would only
// bury them.
bool journaled(Command command) {
    switch (command) {
        case Command::MOVE:
        case Command::COPY:
        case Command::DELETE:
        case Command::DELETEATTACH:
        case Command::WRITETOJAMECHO:
        case Command::APPENDTOFILE:
        case Command::WRITETOFILE:
        case Command::BOUNCE:
        case Command::FORWARD:
        case Command::MAKEMSG:
        case Command::PACK:
        case Command::PACKPKT:
        case Command::MAKEPKT:
        case Command::ATTACH:
        case Command::FREQ:
        case Command::EXEC:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::unique_ptr<RunJournal> RunJournal::open(const JournalRunParts& t) {
    const std::string& path = t.record.journal;
    if (path.empty())
        return nullptr;
    std::string error;
    std::unique_ptr<JournalFile> file = JournalFile::open(path, error);
    const auto refuse = [&](const std::string& why) {
        t.log.write('!',
                    "Can't open journal " + path + ": " + why + "; the run goes on without it");
        return nullptr;
    };
    if (!file)
        return refuse(error);
    auto handed = file->handed_over();
    if (!handed)
        return refuse(file->error());
    if (!file->keep_lookup_indexes(t.record.dupe_history_days != 0))
        return refuse(file->error());
    // Before anything else is written: what a stopped run left of batches
    // that never became durable goes, so their messages go over once.
    take_back_unfinished_batches(t.env.fs, t.log, *file);
    const int64_t started = t.env.clock.now();
    const int64_t run = file->start_run(started);
    if (run == 0)
        return refuse(file->error());
    std::unique_ptr<RunJournal> journal(new RunJournal(t, std::move(file)));
    journal->run_ = run;
    journal->started_ = started;
    platform::FileStatus undo_failure;
    journal->undo_ = UndoLog::open(t.env.fs, undo_failure);
    if (!journal->undo_)
        t.log.write('!', "Can't create " + std::string(kUndoFile) + ": " + undo_failure.reason() +
                             "; mail of a run that stops may be handed over twice");
    for (JournalHandedOver& h : *handed) {
        // Gone since: the removal reached the disk after all.
        if (!t.env.fs.stat(h.source)) {
            journal->updates_.push_back({h.id, journal_format::kStateDone, h.fate, ""});
            continue;
        }
        journal->handed_over_[h.source].push_back(std::move(h));
    }
    return journal;
}

RunJournal::RunJournal(const JournalRunParts& t, std::unique_ptr<JournalFile> file)
    : t_(t), path_(t.record.journal), file_(std::move(file)) {
    t.listener = this;
    t.batch.journal = this;
}

RunJournal::~RunJournal() {
    // The batch under way may still be telling us.
    if (t_.batch.under_way.worker.joinable())
        t_.batch.under_way.worker.join();
    t_.batch.journal = nullptr;
    t_.listener = nullptr;
}

void RunJournal::give_up(const std::string& why) {
    if (failed_)
        return;
    failed_ = true;
    failure_ = "Can't write journal " + path_ + ": " + why + "; the run goes on without it";
}

void RunJournal::report() {
    Log& log = t_.log;
    std::string failure;
    {
        std::lock_guard hold(lock_);
        failure = std::exchange(failure_, std::string());
    }
    if (!failure.empty())
        log.write('!', failure);
}

bool RunJournal::message_started(const MessageState& message) {
    const JournalRunParts& t = t_;
    report();
    has_current_ = false;
    {
        std::lock_guard hold(lock_);
        if (failed_)
            return false;
    }
    current_.clear();
    GatheredMessage& m = current_.add_message(message, t.message_path, body_bytes_to_keep(message));
    kept_bytes_ += m.body.size;
    m.batch = static_cast<int64_t>(t.batch.number);
    m.arrived = t.env.clock.now();
    has_current_ = true;
    ++messages_;
    const auto found = handed_over_.find(t.message_path);
    if (found == handed_over_.end())
        return false;
    std::vector<JournalHandedOver>& earlier = found->second;
    const std::string hash = GatheredRows::hash_hex(m);
    for (size_t i = 0; i < earlier.size(); ++i) {
        if (earlier[i].hash != hash)
            continue;
        const JournalHandedOver h = earlier[i];
        earlier.erase(earlier.begin() + static_cast<long>(i));
        has_current_ = false;
        const std::string from_run = "finished from run " + std::to_string(h.run);
        if (const platform::Status removed = t.env.fs.remove(h.source); !removed) {
            // The row stays as it is: the next run tries again.
            t.log.write('!', "Can't remove message handed over before, " + from_run + ": " +
                                 platform::file_failure(removed, "remove", h.source).reason());
            return true;
        }
        t.log.write(
            '^', (h.fate == journal_format::kFateMoved ? "Moved message, " : "Erased message, ") +
                     from_run);
        std::lock_guard hold(lock_);
        updates_.push_back({h.id, journal_format::kStateDone, h.fate, from_run});
        return true;
    }
    return false;
}

size_t RunJournal::body_bytes_to_keep(const MessageState& message) {
    const JournalRunParts& t = t_;
    // Its hash is wanted now: to know it again, or to look it up.
    if (handed_over_.count(t.message_path) != 0 ||
        (t.record.dupe_history_days != 0 && message.analysis.msgid_value.empty()))
        return 0;
    if (kept_batch_ != t.batch.number) {
        kept_batch_ = t.batch.number;
        kept_bytes_ = 0;
    }
    return kKeptBodyBytesPerBatch - std::min(kept_bytes_, kKeptBodyBytesPerBatch);
}

bool RunJournal::seen_in_earlier_runs() {
    const JournalRunParts& t = t_;
    const uint16_t days = t.record.dupe_history_days;
    if (days == 0 || !has_current_)
        return false;
    const int64_t since = started_ - int64_t{days} * kDay;
    {
        std::lock_guard hold(lock_);
        if (failed_)
            return false;
    }
    const GatheredMessage& m = current_.messages.back();
    const std::string msgid(current_.view(m.msgid));
    std::optional<bool> seen;
    std::string why;
    {
        std::lock_guard hold(file_lock_);
        seen = msgid.empty()
                   ? file_->saw_hash(GatheredRows::hash_hex(m), since, run_)
                   : file_->saw_msgid(msgid, std::string(current_.view(m.origin)), since, run_);
        if (!seen)
            why = file_->error();
    }
    if (!seen) {
        std::lock_guard hold(lock_);
        give_up(why);
        return false;
    }
    return *seen;
}

void RunJournal::message_finished(const MessageState& message, size_t removals_before) {
    const JournalRunParts& t = t_;
    if (!has_current_)
        return;
    has_current_ = false;
    GatheredMessage& m = current_.messages.back();
    const std::vector<PendingRemoval>& removals = t.batch.removals;
    if (removals.size() > removals_before) {
        m.removal = static_cast<int64_t>(removals.size() - 1);
        m.fate =
            removals.back().copy.empty() ? journal_format::kFateErased : journal_format::kFateMoved;
        m.state = journal_format::kStateHanded;
    } else {
        m.fate = journal_format::kFateKept;
        m.state = journal_format::kStateDone;
        if (message.hand_over_failed)
            m.fate_reason =
                message.hand_over_only_waits ? "its system is busy" : "a hand-over failed";
    }
    std::lock_guard hold(lock_);
    if (!failed_)
        batches_[static_cast<uint64_t>(m.batch)].take(current_, m);
}

bool RunJournal::write_rows(GatheredRows& rows) {
    // A few rows at a time, in rows that are reused: their strings keep
    // what they once allocated.
    constexpr size_t kRowsAtOnce = 64;
    if (rows_.size() < kRowsAtOnce)
        rows_.resize(kRowsAtOnce);
    int64_t ids[kRowsAtOnce];
    std::vector<GatheredMessage>& messages = rows.messages;
    for (size_t done = 0; done < messages.size();) {
        const size_t n = std::min(kRowsAtOnce, messages.size() - done);
        for (size_t i = 0; i < n; ++i) {
            rows.fill(messages[done + i], rows_[i]);
            rows_[i].run = run_;
        }
        if (!file_->add_messages(rows_.data(), n, ids))
            return false;
        for (size_t i = 0; i < n; ++i)
            messages[done + i].id = ids[i];
        done += n;
    }
    return true;
}

bool RunJournal::write_waiting(const std::vector<Update>& updates, GatheredRows& unwritten,
                               GatheredRows& batch) {
    for (const Update& u : updates) {
        if (u.last != 0 ? !file_->set_handed_done(u.id, u.last)
                        : !file_->set_state(u.id, u.state, u.fate, u.reason))
            return false;
    }
    return write_rows(unwritten) && write_rows(batch);
}

bool RunJournal::begin_batch(BatchWrite& w) {
    std::lock_guard hold(file_lock_);
    // Here the batch's files are still syncing: the checkpoint waits for
    // nothing else.
    if (!file_->checkpoint_if_due()) {
        w.why = file_->error();
        return false;
    }
    const auto note_packets = [&] {
        for (const UnpackedPacket& p : w.packets)
            if (!file_->note_packet(p.path, p.stamp.size, p.stamp.modified, run_))
                return false;
        return true;
    };
    w.open = file_->begin() && write_waiting(w.updates, w.unwritten, w.batch) && note_packets() &&
             (w.noted == 0 || file_->note_durable_batch(run_, static_cast<int64_t>(w.noted)));
    if (!w.open)
        roll_back(w);
    return w.open;
}

bool RunJournal::commit_batch(BatchWrite& w) {
    std::lock_guard hold(file_lock_);
    if (w.open && file_->commit())
        return true;
    if (w.open)
        roll_back(w);
    return false;
}

void RunJournal::roll_back(BatchWrite& w) {
    if (w.why.empty())
        w.why = file_->error();
    file_->rollback();
    w.open = false;
    for (GatheredMessage& m : w.batch.messages)
        m.id = 0;
}

void RunJournal::before_write(const UndoNote& note) {
    std::lock_guard hold(lock_);
    if (failed_ || !undo_)
        return;
    UndoNote n = note;
    n.run = run_;
    platform::FileStatus why;
    if (!undo_->note(n, why)) {
        // The notes so far would take back less than was written: none
        // of them must be read.
        failure_ = "Can't write " + std::string(kUndoFile) + ": " + why.reason() +
                   "; mail of a run that stops may be handed over twice";
        undo_.reset();
        return;
    }
    if (std::find(noted_batches_.begin(), noted_batches_.end(), note.batch) == noted_batches_.end())
        noted_batches_.push_back(note.batch);
}

bool RunJournal::void_undo_notes() {
    std::lock_guard hold(lock_);
    if (!undo_)
        return true;
    platform::FileStatus why;
    if (undo_->void_all(why)) {
        undo_.reset();
        return true;
    }
    failure_ += (failure_.empty() ? "" : "; ") + std::string("Can't empty ") + kUndoFile + ": " +
                why.reason();
    return false;
}

RunJournal::BatchWrite RunJournal::take_batch(uint64_t number) {
    BatchWrite w;
    w.number = number;
    std::lock_guard hold(lock_);
    w.given_up = failed_;
    const auto found = batches_.find(number);
    if (found != batches_.end())
        w.batch = std::move(found->second);
    w.updates.swap(updates_);
    std::swap(w.unwritten, unwritten_);
    if (const auto unpacked = packets_.find(number); unpacked != packets_.end()) {
        w.packets = std::move(unpacked->second);
        packets_.erase(unpacked);
    }
    const auto was_noted = std::find(noted_batches_.begin(), noted_batches_.end(), number);
    if (was_noted != noted_batches_.end()) {
        noted_batches_.erase(was_noted);
        w.noted = number;
    }
    return w;
}

bool RunJournal::BatchWrite::empty() const {
    return batch.messages.empty() && updates.empty() && unwritten.messages.empty() &&
           packets.empty() && noted == 0;
}

void RunJournal::prepare(uint64_t number) {
    BatchWrite w = take_batch(number);
    if (!w.given_up && !w.empty())
        begin_batch(w);
    prepared_ = std::move(w);
    prepared_.made = true;
}

void RunJournal::batch_closed(uint64_t number) {
    take_back_prepared();
    try {
        preparing_ = std::jthread([this, number] { prepare(number); });
    } catch (const std::system_error&) {
        prepare(number);  // no thread to spare: made here and now
    }
}

void RunJournal::take_back_prepared() {
    if (preparing_.joinable())
        preparing_.join();
    if (!prepared_.made)
        return;
    BatchWrite w = std::exchange(prepared_, BatchWrite{});
    if (w.open) {
        std::lock_guard hold(file_lock_);
        roll_back(w);
    }
    // All of it waits again as it did before; the packets of a batch that
    // was not made durable go, as for any such batch.
    std::lock_guard hold(lock_);
    w.updates.insert(w.updates.end(), std::make_move_iterator(updates_.begin()),
                     std::make_move_iterator(updates_.end()));
    updates_ = std::move(w.updates);
    GatheredRows unwritten = std::move(w.unwritten);
    for (const GatheredMessage& m : unwritten_.messages)
        unwritten.take(unwritten_, m);
    unwritten_ = std::move(unwritten);
    if (!w.batch.messages.empty())
        batches_[w.number] = std::move(w.batch);
    if (w.noted != 0)
        noted_batches_.push_back(w.noted);
}

bool RunJournal::batch_durable(uint64_t number) {
    // The queues are taken under one lock and SQLite is worked under
    // another, so the run goes on with the next batch meanwhile. Most
    // often the batch's transaction was made while its files synced, and
    // only its commit is left.
    if (preparing_.joinable())
        preparing_.join();
    BatchWrite w;
    if (prepared_.made && prepared_.number == number) {
        w = std::exchange(prepared_, BatchWrite{});
    } else {
        w = take_batch(number);
        if (!w.given_up && !w.empty())
            begin_batch(w);
    }
    if (w.given_up)
        return void_undo_notes();
    if (w.empty())
        return true;
    const bool written = commit_batch(w);
    // Once written, a row is only its id and place: its texts go here, on
    // the worker, not on the run's way.
    w.batch.drop_texts();
    {
        std::lock_guard hold(lock_);
        if (!written)
            give_up(w.why);
        batches_[number] = std::move(w.batch);
        if (written)
            return true;
    }
    return void_undo_notes();
}

void RunJournal::batch_settled(uint64_t number, bool synced, const std::vector<int>& removal_errors,
                               const std::vector<bool>& copies_taken_back) {
    // Its files could not be flushed: what was made of it is rolled back.
    take_back_prepared();
    {
        std::lock_guard hold(lock_);
        // Packets of a batch that could not be flushed are unpacked again.
        packets_.erase(number);
        const auto found = batches_.find(number);
        if (found != batches_.end()) {
            // The rows of a batch have ids one after the other: a run of
            // them whose originals all went is settled in one statement.
            int64_t first = 0, last = 0;
            bool handed = false;
            const auto settle_run = [&] {
                if (handed)
                    updates_.push_back({first, journal_format::kStateDone, "", "", last});
                first = last = 0;
                handed = false;
            };
            GatheredRows& rows = found->second;
            for (GatheredMessage& p : rows.messages) {
                if (failed_)
                    break;
                if (!synced) {
                    // Nothing of the batch went: each message stays for the
                    // next run, and is remembered as kept.
                    p.fate = journal_format::kFateKept;
                    p.state = journal_format::kStateDone;
                    p.fate_reason = "the files carrying it could not be flushed";
                    unwritten_.take(rows, p);
                    continue;
                }
                if (p.id == 0)
                    continue;
                const size_t i = static_cast<size_t>(p.removal);
                const bool removed =
                    p.removal >= 0 && i < removal_errors.size() && removal_errors[i] == 0;
                if (p.removal < 0 || removed) {
                    // Kept ones are done already and stay as they are.
                    first = first == 0 ? p.id : first;
                    last = p.id;
                    handed = handed || removed;
                    continue;
                }
                settle_run();
                if (i < removal_errors.size() && i < copies_taken_back.size() &&
                    copies_taken_back[i])
                    updates_.push_back({p.id, journal_format::kStateDone, journal_format::kFateKept,
                                        "could not be removed; its copy was taken back"});
                // Otherwise it stays handed over: the next run finishes
                // the removal rather than hand it over again.
            }
            settle_run();
            batches_.erase(found);
        }
    }
    report();
}

void RunJournal::finish() {
    const JournalRunParts& t = t_;
    {
        // Every batch is settled: nothing else works the journal now.
        take_back_prepared();
        std::lock_guard hold(lock_);
        std::lock_guard hold_file(file_lock_);
        if (!failed_) {
            GatheredRows none;
            JournalRun run;
            run.id = run_;
            run.started = started_;
            run.ended = t.env.clock.now();
            run.messages = messages_;
            run.errors = t.log.error_lines();
            const int64_t seconds = run.ended - run.started;
            run.per_second = seconds > 0 ? static_cast<double>(messages_) / seconds
                                         : static_cast<double>(messages_);
            run.counts.assign(counts_.begin(), counts_.end());
            if (!file_->begin() || !write_waiting(updates_, unwritten_, none) ||
                !file_->finish_run(run) || !file_->commit()) {
                file_->rollback();
                give_up(file_->error());
            } else {
                updates_.clear();
                unwritten_ = GatheredRows();
                const uint16_t days = t.record.journal_days;
                if (days != 0 && !file_->purge(run.ended - int64_t{days} * kDay))
                    give_up(file_->error());
            }
        }
    }
    {
        std::lock_guard hold(lock_);
        if (undo_)
            undo_->finish();
    }
    report();
}

bool RunJournal::records(Command command) const {
    return has_current_ && journaled(command);
}

void RunJournal::command_done(const CommandOutcome& outcome) {
    GatheredAction& a = current_.add_action();
    // One name per command, however the script spelt it.
    a.command = current_.add_upper(outcome.keyword);
    // Where it went, when the command said so; else its arguments as written.
    a.target = current_.add(outcome.target.empty() ? outcome.arguments : outcome.target);
    a.node = current_.add(outcome.node);
    a.reason = current_.add(outcome.reason);
    a.script = current_.add(outcome.script_file);
    a.line = static_cast<int64_t>(outcome.line_number);
    a.failed = outcome.failed;
    const std::string_view command = current_.view(a.command);
    const auto counted = counts_.find(command);
    if (counted != counts_.end())
        ++counted->second;
    else
        counts_.emplace(std::string(command), 1);
}

int64_t RunJournal::unpacked_by(const std::string& path, const PacketStamp& stamp) {
    {
        std::lock_guard hold(lock_);
        if (failed_)
            return 0;
    }
    std::optional<int64_t> run;
    std::string why;
    {
        std::lock_guard hold(file_lock_);
        run = file_->packet_unpacked(path, stamp.size, stamp.modified);
        if (!run)
            why = file_->error();
    }
    if (!run) {
        {
            std::lock_guard hold(lock_);
            give_up(why);
        }
        report();
        return 0;
    }
    return *run;
}

void RunJournal::packet_unpacked(uint64_t batch, const std::string& path,
                                 const PacketStamp& stamp) {
    std::lock_guard hold(lock_);
    if (!failed_)
        packets_[batch].push_back({path, stamp});
}
