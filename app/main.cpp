// Entry point: chooses the backend, then runs start-up, the main loop and shut-down.
#include "shell/main_loop.hpp"

int main() {
    shell::startUp({});
    shell::runMainLoop();
    return shell::shutDown();
}
