// Stands in for a sibling program of the suite: writes each argument it received on a line of its own to the file
// named by REGISTRO_ARGUMENTOS (argument 0 first), then ends.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* ruta = std::getenv("REGISTRO_ARGUMENTOS");
    if (!ruta) return 2;
    const char* tmp = "%s.tmp";
    char parcial[4096];
    std::snprintf(parcial, sizeof parcial, tmp, ruta);
    FILE* f = std::fopen(parcial, "w");
    if (!f) return 3;
    for (int i = 0; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    // Complete before it takes its name, so a reader never sees half of it.
    return std::rename(parcial, ruta) == 0 ? 0 : 4;
}
