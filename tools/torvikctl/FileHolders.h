#pragma once

#include <string>
#include <vector>

namespace torvikctl {

// Another process that has a file open, and the mouse claims (MouseClaims) it holds on it.
struct FileHolder {
    int pid = 0;
    std::string program;        // the file name of its program; empty when /proc hides it
    bool exchangeClaim = false; // an flock on the file
    bool analysisClaim = false; // an open-file-description record lock on it
};

// The other processes that have the file at path open, as far as /proc lets this user see them
// (all of them for root, the user's own otherwise), in pid order.
std::vector<FileHolder> FileHolders(const std::string& path);

// "torvik (pid 1234)", "pid 1234", or "another program" for nobody visible.
std::string HolderNames(const std::vector<FileHolder>& holders);

} // namespace torvikctl
