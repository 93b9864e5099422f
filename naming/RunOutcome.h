#pragma once

// How a run over a folder, or the undoing of one, ended.
enum class RunOutcome {
    NotStarted,  // a check or the journal stopped it before its first file
    Complete,    // every file was done
    Incomplete,  // it went to the end, but some files failed or were left alone
    Stopped,     // cancelled, or the program is ending
};
