// Ends at once with the exit code given as its first argument (0 without one).
#include <cstdlib>

int main(int argc, char** argv) {
    return argc > 1 ? std::atoi(argv[1]) : 0;
}
