// The program starter of a run that only shows what it would do: each
// program is told as "would run <program> <arguments>" and not started.
// It counts as started and ended with 0, so the run goes on as it would.
#ifndef VORELIN_PLATFORM_DRY_RUN_PROGRAM_STARTER_H
#define VORELIN_PLATFORM_DRY_RUN_PROGRAM_STARTER_H

#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace platform {

class DryRunProgramStarter final : public ProgramStarter {
public:
    using Report = std::function<void(const std::string& change)>;

    explicit DryRunProgramStarter(Report report) : report_(std::move(report)) {}
    void set_report(Report report) { report_ = std::move(report); }

    ProgramRun run_and_wait(const std::string& program,
                            std::vector<std::string> arguments) override;

private:
    Report report_;
};

}  // namespace platform

#endif
