// Runs until the file named by its first argument exists, then ends with the exit code given as
// its second argument. Gives up after a minute (exit code 99) so that no test can hang on it.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) return 98;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    struct stat st;
    while (stat(argv[1], &st) != 0) {
        if (std::chrono::steady_clock::now() > giveUp) return 99;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::atoi(argv[2]);
}
