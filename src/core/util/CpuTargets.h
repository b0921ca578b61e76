#pragma once

// VOCARIX_ALSO_FOR_AVX2 before a function with loops over many samples compiles it twice, for the
// baseline processor and for one with AVX2, and calls the one the processor runs at start-up. The
// AVX2 copy does the same operations in wider registers (AVX2 brings no fused multiply-add), so both
// give the same results bit for bit. Only with GCC on x86-64; elsewhere the function is compiled once.
// Not under ThreadSanitizer: the function that picks the copy runs while the program is loaded, before
// ThreadSanitizer has started, and its instrumented entry crashes there.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define VOCARIX_ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define VOCARIX_ALSO_FOR_AVX2
#endif
