/* The floor of the viewer benchmark: the file mapped into memory and its line
 * feeds counted, which is all a reader that finds line ends must do at least.
 * bench/viewer_bench builds it with the machine's own vector instructions.
 *   viewer_floor FILE      prints the count of line feeds */
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif

/* The line feeds of text[0, length), a vector of the machine's widest at a time. */
static unsigned long long CountLineFeeds(const unsigned char* text, size_t length) {
    unsigned long long count = 0;
    size_t at = 0;
#if defined(__AVX512BW__)
    const __m512i feed = _mm512_set1_epi8('\n');
    for (; length - at >= 64; at += 64)
        count += (unsigned long long)__builtin_popcountll(_mm512_cmpeq_epi8_mask(_mm512_loadu_si512(text + at), feed));
#elif defined(__AVX2__)
    const __m256i feed = _mm256_set1_epi8('\n');
    for (; length - at >= 32; at += 32) {
        __m256i bytes = _mm256_loadu_si256((const __m256i*)(text + at));
        count += (unsigned long long)__builtin_popcount((unsigned)_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, feed)));
    }
#endif
    for (; at < length; ++at) count += text[at] == '\n';
    return count;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: viewer_floor FILE\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        perror(argv[1]);
        return 1;
    }
    size_t length = (size_t)info.st_size;
    unsigned long long count = 0;
    if (length > 0) {
        const unsigned char* text = mmap(NULL, length, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text == MAP_FAILED) {
            perror(argv[1]);
            return 1;
        }
        count = CountLineFeeds(text, length);
        munmap((void*)text, length);
    }
    close(fd);
    printf("%llu\n", count);
    return 0;
}
