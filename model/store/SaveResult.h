#pragma once

#include <string>
#include <system_error>

// What came of one change of the account list, as SSHHostStore::ChangeHosts reports it.
struct SaveResult {
    enum class Outcome {
        kSaved,        // the file holds the new list, and so does host_list_
        kReloaded,     // another program saved the file since it was read: nothing was written,
                       // host_list_ is now what the file holds, and the change can be made again
        kReloadFailed, // another program changed the file and it cannot be read again (text says
                       // why): nothing was written, host_list_ is as it was
        kUnreadable,   // the file is there but cannot be read (reason says why): it may hold
                       // accounts, so it is not replaced; the file and host_list_ are as they were
        kFailed,       // the save did not land; host_list_ is as it was
    };
    Outcome outcome = Outcome::kFailed;
    // kUnreadable, kFailed: why, an errno (generic category) or one of the store's own refusals
    // (FileError).
    std::error_code reason;
    // kReloadFailed: the reader's text; kFailed without a reason: the failure's own text.
    std::string text;
};
