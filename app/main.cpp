// The game's executable. The engine's main loop takes over once the engine runtime lands.
#include <cstdio>

int main(int, char**) {
    std::puts("Tavolin");
    return 0;
}
