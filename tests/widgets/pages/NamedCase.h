#pragma once
// Table cases of the page tests: each case's name names its test and stands for the case in
// failure messages.
#include <concepts>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace torvik::test {

struct NamedCase {
    const char* name;
};
// A template, so that it matches a case exactly, as gtest's own printer does, and wins as the more
// constrained one.
template <typename Case>
requires std::derived_from<Case, NamedCase>
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

} // namespace torvik::test
