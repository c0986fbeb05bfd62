// Converts the console and stroked fonts into C++ tables (placeholder).
#include <cstdio>
int main(int argc, char** argv) {
    if (argc < 5) return 2;
    FILE* f = std::fopen(argv[4], "w");
    if (!f) return 1;
    std::fputs("// generated\n", f);
    std::fclose(f);
    return 0;
}
