// The command bridge: scenes hand it a command string; it opens store links and drives the
// ad plug-in's two full-screen placements, "home" and "gameover". Unknown commands do nothing.
#pragma once

#include <functional>
#include <string_view>

void privateMessage(std::string_view command);

// Told of every command before it is carried out (the headless runner records them).
void setCommandObserver(std::function<void(std::string_view command)> observer);
