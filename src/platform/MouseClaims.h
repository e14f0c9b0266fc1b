#pragma once

namespace torvik {

// The machine-wide claims on one mouse, both advisory locks on a file every program of ours opens
// for it (the hidraw node, or the lock file beside the simulator's socket):
//
// - the exchange claim, an flock, held from a request to its answer;
// - the analysis claim, an open-file-description lock (F_OFD_SETLK) on byte 0, held from the
//   start of a surface analysis until its result is read.
//
// Linux keeps flock and record locks apart, so the two never wait for each other. Both belong to
// the open file and end with it: a program that dies gives them up with its descriptors. A file
// that cannot be locked at all is used without the claim rather than never.
class MouseClaims {
public:
    // fd stays the caller's; -1 claims nothing and never waits.
    explicit MouseClaims(int fd) : fd_(fd) {}

    // False only while another program holds the exchange claim. Never blocks.
    bool TryLockExchange();
    void UnlockExchange();

    // Taken while this program holds the exchange claim and no other analysis runs, so no other
    // program can hold it; taking it again is harmless.
    void ClaimAnalysis();
    void ReleaseAnalysis();
    // Whether another program's surface analysis runs now.
    bool AnalysisElsewhere() const;

private:
    int fd_;
};

} // namespace torvik
