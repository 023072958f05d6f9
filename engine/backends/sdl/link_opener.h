// What hands a link to the desktop: whether the system has a handler for a link's scheme,
// and the opening itself. A test gives a stand-in that records what it was given.
#pragma once

#include <string>
#include <string_view>

namespace eng::sdl {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Whether the system has its own handler for links of `scheme` ("market").
    virtual bool handles(std::string_view scheme) = 0;
    // Hands `url` to the system; false with `error` set when it could not.
    virtual bool open(const std::string& url, std::string& error) = 0;
};

// The desktop's own: the handler the freedesktop database names for the scheme (none where
// there is no such database), and SDL's opener, never through a shell.
class DesktopOpener : public LinkOpener {
public:
    bool handles(std::string_view scheme) override;
    bool open(const std::string& url, std::string& error) override;
};

}  // namespace eng::sdl
