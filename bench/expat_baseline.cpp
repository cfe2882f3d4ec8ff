// expat_baseline FILE: reads FILE with Expat in 64 KiB buffers (XML_GetBuffer and
// XML_ParseBuffer) with callbacks that do nothing: the other common streaming parser, as an
// outside reference for the throughput figures. Prints nothing on success; exits 1 with a
// message on a read or parse error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <expat.h>

namespace {

constexpr int kChunkSize = 64 * 1024;

void XMLCALL onStartElement(void *, const XML_Char *, const XML_Char **) {}
void XMLCALL onEndElement(void *, const XML_Char *) {}
void XMLCALL onCharacters(void *, const XML_Char *, int) {}

int fail(const char *file, const char *what) {
  std::fprintf(stderr, "expat_baseline: %s: %s\n", file, what);
  return 1;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: expat_baseline FILE.xml\n");
    return 2;
  }
  const char *file = argv[1];
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return fail(file, std::strerror(errno));

  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser)
    return fail(file, "cannot create the XML parser");
  XML_SetElementHandler(parser, onStartElement, onEndElement);
  XML_SetCharacterDataHandler(parser, onCharacters);

  int status = 0;
  for (;;) {
    void *buffer = XML_GetBuffer(parser, kChunkSize);
    if (!buffer) {
      status = fail(file, "out of memory");
      break;
    }
    const ssize_t count = ::read(fd, buffer, kChunkSize);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0) {
      status = fail(file, std::strerror(errno));
      break;
    }
    if (XML_ParseBuffer(parser, static_cast<int>(count), count == 0) == XML_STATUS_ERROR) {
      std::fprintf(stderr, "expat_baseline: %s: %s at line %lu, column %lu\n", file,
                   XML_ErrorString(XML_GetErrorCode(parser)),
                   static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
                   static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser)));
      status = 1;
      break;
    }
    if (count == 0)
      break;
  }
  XML_ParserFree(parser);
  ::close(fd);
  return status;
}
