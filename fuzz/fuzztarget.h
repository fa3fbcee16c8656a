#pragma once

// What every fuzz target of fuzz/ provides. A target is one file
// fuzz_<name>.cpp that defines both functions; fuzz/CMakeLists.txt builds it
// with libFuzzer (ORVAK_FUZZ) or with the replayer of replaymain.cpp, and its
// seed corpus lives in fuzz/corpus/<name>/.

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

// Hands one input to the reader under test. Always returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// The target's seed inputs, made by the program's own writers (and the
// tests' builders): good files of every kind the reader accepts, and damaged
// ones that once were taken as good.
QList<QByteArray> fuzzSeeds();
