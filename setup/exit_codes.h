// The exit codes of vorelincfg.
#ifndef VORELIN_SETUP_EXIT_CODES_H
#define VORELIN_SETUP_EXIT_CODES_H

enum ToolExit : int {
    kExitDone = 0,
    kExitBadConfiguration = 1,  // the text or the binary files are wrong or unreadable
    kExitBadCommandLine = 2,
    kExitNotWritten = 3,  // writing failed; the old files are kept
    kExitWarnings = 4,    // --check found warnings and no error
};

inline constexpr ToolExit kToolExits[] = {kExitDone, kExitBadConfiguration, kExitBadCommandLine,
                                          kExitNotWritten, kExitWarnings};

#endif
