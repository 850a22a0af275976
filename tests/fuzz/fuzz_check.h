// Property checks of the fuzz targets: a broken property prints what broke
// and aborts, which libFuzzer reports as a crash and saves the input. An
// optional second argument says in words which property it is.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, ...)                                                                \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s" __VA_OPT__(" (%s)") "\n", __FILE__, \
                         __LINE__, #condition __VA_OPT__(, __VA_ARGS__));                         \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
