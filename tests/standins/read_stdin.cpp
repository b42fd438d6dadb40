// Copies what it reads from its standard input to "stdin.out" in the current folder.
#include <cstdio>

int main() {
    std::FILE* out = std::fopen("stdin.out", "wb");
    if (!out) return 1;
    for (int c; (c = std::getchar()) != EOF;)
        std::fputc(c, out);
    std::fclose(out);
    return 0;
}
