/*
 * Reads arguments against a table of rows. readOptions() looks up each name with find(), cuts out
 * as many values as the row asks for and hands them to its take function, which writes to the
 * caller's variable. Rows hold references to those variables, so these must outlive the table.
 */
#include "option_table.h"

#include <charconv>

#include "decimal.h"

namespace app {

namespace {

// With duplicate names the first row wins.
const Option* find(const std::vector<Option>& table, const std::string& name) {
    for (const Option& o : table) {
        if (o.name == name) return &o;
    }
    return nullptr;
}

std::string needs(int values) { return values == 1 ? "a value" : values == 2 ? "two values" : "values"; }

}  // namespace

Option flagRow(std::string name, bool& into, bool value) {
    return {std::move(name), 0, [&into, value](const std::vector<std::string>&) -> Expected<void> {
                into = value;
                return {};
            }};
}

Option textRow(std::string name, std::string& into) {
    return {std::move(name), 1, [&into](const std::vector<std::string>& v) -> Expected<void> {
                // v[0] exists because readOptions() passes exactly the one value this row
                // declares.
                into = v[0];
                return {};
            }};
}

Expected<void> readOptions(const std::vector<std::string>& args, const std::vector<Option>& table) {
    for (size_t i = 0; i < args.size(); ++i) {
        const Option* option = find(table, args[i]);
        if (!option) return Error{"unknown option " + args[i]};
        const auto count = static_cast<size_t>(option->values);
        // With 3 arguments and i = 1 one is left, so a row needing two is refused. What follows is
        // taken as it is, even if it looks like an option.
        if (args.size() - i - 1 < count) return Error{option->name + " needs " + needs(option->values)};
        const std::vector<std::string> values(args.begin() + static_cast<long>(i) + 1,
                                              args.begin() + static_cast<long>(i + count) + 1);
        // Options read before a failure have already been stored.
        if (auto taken = option->take(values); !taken) return taken;
        i += count;
    }
    return {};
}

std::optional<double> secondsIn(const std::string& text, double most) {
    const auto value = decimal(text);
    if (!value || *value < 0 || *value > most) return std::nullopt;
    return value;
}

std::optional<unsigned long long> wholeNumberIn(const std::string& text, unsigned long long most) {
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no sign or leading space for an unsigned type and reports overflow in ec;
    // the end test refuses "12a".
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty() || value > most) return std::nullopt;
    return value;
}

}  // namespace app
