#include "platform/MouseClaims.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace torvik {

namespace {

// Only another holder means "not now".
bool HeldByAnother(int error) {
    return error == EWOULDBLOCK || error == EINTR;
}

struct flock AnalysisRange(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    return range;
}

} // namespace

bool MouseClaims::TryLockExchange() {
    return fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || !HeldByAnother(errno);
}

void MouseClaims::UnlockExchange() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
    }
}

void MouseClaims::ClaimAnalysis() {
    struct flock range = AnalysisRange(F_WRLCK);
    if (fd_ >= 0) {
        ::fcntl(fd_, F_OFD_SETLK, &range);
    }
}

void MouseClaims::ReleaseAnalysis() {
    struct flock range = AnalysisRange(F_UNLCK);
    if (fd_ >= 0) {
        ::fcntl(fd_, F_OFD_SETLK, &range);
    }
}

bool MouseClaims::AnalysisElsewhere() const {
    // The open file's own lock never conflicts with itself: only another program's shows.
    struct flock range = AnalysisRange(F_WRLCK);
    return fd_ >= 0 && ::fcntl(fd_, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

} // namespace torvik
