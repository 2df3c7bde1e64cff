// Names for the cases of parameterised tests, so that test lists and CTest show what each case
// is: the case's printed form (its PrintTo, or the value itself) cut to letters, digits and
// underscores after its index; a case that prints only as raw bytes keeps its index alone.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace mmtest {

struct ParamName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        const std::string printed = ::testing::PrintToString(info.param);
        std::string name = std::to_string(info.index);
        if (printed.find("-byte object <") != std::string::npos) {
            return name;
        }
        name += '_';
        bool gap = false;
        for (const char c : printed) {
            if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                if (gap && name.back() != '_') {
                    name += '_';
                }
                name += c;
                gap = false;
            } else {
                gap = true;
            }
            if (name.size() >= 60) {
                break;
            }
        }
        if (name.back() == '_') {
            name.pop_back();
        }
        return name;
    }
};

}  // namespace mmtest
