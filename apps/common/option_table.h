// A command line read by a table of options, so that every front end reads its arguments
// the same way: each option names how many values follow it and what it does with them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "expected.h"

namespace app {

struct Option {
    std::string name;  // as typed, "--data"; a second spelling is a second row
    int values = 0;    // how many arguments after it belong to it
    // Takes the values; an error names what was wrong with them.
    std::function<Expected<void>(const std::vector<std::string>& values)> take;
};

// A row that sets `into` to `value` when the option is given.
Option flagRow(std::string name, bool& into, bool value = true);
// A row that takes the one value after the option into `into`.
Option textRow(std::string name, std::string& into);

// Reads the arguments after the program's name. The first unknown option, missing value or
// refused value is the error.
Expected<void> readOptions(const std::vector<std::string>& args, const std::vector<Option>& table);

// A time in seconds from 0 to `most`.
std::optional<double> secondsIn(const std::string& text, double most);
// A whole number from 0 to `most`.
std::optional<unsigned long long> wholeNumberIn(const std::string& text, unsigned long long most);

}  // namespace app
