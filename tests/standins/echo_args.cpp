// Writes its arguments, one a line, to "echo_args.out" in the current folder.
#include <cstdio>

int main(int argc, char** argv) {
    std::FILE* out = std::fopen("echo_args.out", "wb");
    if (!out) return 1;
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return 0;
}
