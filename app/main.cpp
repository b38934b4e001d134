#include <cstdio>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    const twinpath::ParseResult parsed = twinpath::ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.version) {
        std::puts("twinpath " TWINPATH_VERSION);
        return 0;
    }
    if (parsed.options.help) {
        std::fputs(twinpath::UsageText(), stdout);
        return 0;
    }
    return twinpath::RunApp(parsed.options);
}
