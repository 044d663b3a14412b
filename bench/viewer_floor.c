/* The floor of the viewer benchmark: the file mapped into memory and its line
 * feeds counted, which is all a reader that finds line ends must do at least.
 * bench/viewer_bench builds it with the machine's own vector instructions.
 *   viewer_floor FILE      prints the count of line feeds */
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
        /* Blocks of 255 bytes, so a byte-wide sum cannot overflow: the compiler
         * vectorizes the inner loop. */
        size_t at = 0;
        for (; length - at >= 255; at += 255) {
            unsigned char block = 0;
            for (int i = 0; i < 255; ++i) block += text[at + i] == '\n';
            count += block;
        }
        for (; at < length; ++at) count += text[at] == '\n';
        munmap((void*)text, length);
    }
    close(fd);
    printf("%llu\n", count);
    return 0;
}
