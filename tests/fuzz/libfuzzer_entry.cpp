// The libFuzzer entry point of one target, chosen by ZUK_FUZZ_TARGET at build time.
#include "FuzzTargets.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Target target = fuzz::TargetNamed(ZUK_FUZZ_TARGET);
    target(data, size);
    return 0;
}
