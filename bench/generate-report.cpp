// qv-generate-report SIZE OUT.xml: writes a synthetic report of at least SIZE bytes (suffixes
// K, M, G) for throughput and memory measurements.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ReportGenerator.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qv-generate-report SIZE[K|M|G] OUT.xml\n");
    return 2;
  }
  char *end = nullptr;
  unsigned long long size = std::strtoull(argv[1], &end, 10);
  const std::string suffix = end ? end : "";
  if (suffix == "K")
    size <<= 10;
  else if (suffix == "M")
    size <<= 20;
  else if (suffix == "G")
    size <<= 30;
  else if (!suffix.empty()) {
    std::fprintf(stderr, "qv-generate-report: bad size %s\n", argv[1]);
    return 2;
  }
  std::FILE *out = std::fopen(argv[2], "wb");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  const unsigned long long written = ReportGenerator().Write(out, size);
  if (std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  std::printf("%llu bytes\n", written);
  return 0;
}
