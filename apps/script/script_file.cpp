/*
 * Fetches a script from a file or from standard input and passes it to the parser. The whole text
 * is read, up to a size limit, before the first command is handed on, so a read error means that
 * no command was delivered. A parse error can come after some commands were; its line number is
 * folded into the message.
 */
#include "script_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace sim {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// At most kLargestScript bytes; one more is the error.
app::Expected<std::string> readBounded(std::FILE* in, const std::string& name) {
    std::string text;
    char buffer[65536];
    // `fread` gives 0 both at the end and on an error; `ferror` below tells them apart.
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, in)) {
        text.append(buffer, n);
        // Checked after each block, so an endless input is stopped at most one buffer past the
        // limit.
        if (text.size() > kLargestScript)
            return app::Error{"script " + name + " is larger than " + std::to_string(kLargestScript >> 20) + " MiB"};
    }
    if (std::ferror(in)) return app::Error{"cannot read script " + name + ": " + std::strerror(errno)};
    return text;
}

app::Expected<std::string> scriptText(const std::string& path) {
    if (path.empty()) return readBounded(stdin, "from standard input");
    std::error_code ec;
    // On some systems `fopen` succeeds on a folder and only the read fails, so this gives a
    // clearer message. With `ec` a failed check does not throw, and `fopen` then reports the
    // trouble.
    if (fs::is_directory(path, ec)) return app::Error{"cannot read script " + path + ": it is a folder"};
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return app::Error{"cannot read script " + path + ": " + std::strerror(errno)};
    return readBounded(file.get(), path);
}

}  // namespace

app::Expected<void> readScriptFile(const std::string& path, const std::function<void(Command&&)>& each) {
    const auto text = scriptText(path);
    if (!text) return text.error();
    const auto read = readScript(*text, each);
    if (!read) return app::Error{read.error().message()};
    return {};
}

app::Expected<std::vector<Command>> loadScript(const std::string& path) {
    std::vector<Command> commands;
    const auto read = readScriptFile(path, [&commands](Command&& c) { commands.push_back(std::move(c)); });
    if (!read) return read.error();
    return commands;
}

}  // namespace sim
