#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures come and go with their scenes, megabytes each. Once a block
    // that size is freed, glibc raises its mmap threshold and serves the
    // next ones from the heap, where a freed picture stays in the process;
    // a fixed threshold hands each one back to the system when it goes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    const twinpath::ParseResult parsed = twinpath::ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(twinpath::UsageText(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s\n", twinpath::VersionText().c_str());
        return 0;
    }
    return twinpath::RunApp(parsed.options);
}
