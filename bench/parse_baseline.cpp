// parse_baseline FILE: reads FILE with libxml2's SAX2 push parser set up exactly as the library's
// parser sets it up (same handler slots, options and 64 KiB reads) but with callbacks that do
// nothing. No formatter can read a report faster than this: it is the floor the throughput
// figures are measured against. Prints nothing on success; exits 1 with a message on a read or
// parse error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include <libxml/SAX2.h>
#include <libxml/parser.h>

namespace {

// Same size as the library's reads.
constexpr size_t kChunkSize = 64 * 1024;

void onStartElement(void *, const xmlChar *, const xmlChar *, const xmlChar *, int,
                    const xmlChar **, int, int, const xmlChar **) {}
void onEndElement(void *, const xmlChar *, const xmlChar *, const xmlChar *) {}
void onCharacters(void *, const xmlChar *, int) {}

// The first fatal error, as the library keeps it.
struct FirstError {
  bool seen = false;
  int line = 0;
  int column = 0;
  char message[512] = {};
};
FirstError g_error;

void onError(void *, xmlErrorPtr error) {
  if (!error || error->level != XML_ERR_FATAL || g_error.seen)
    return;
  g_error.seen = true;
  g_error.line = error->line;
  g_error.column = error->int2;
  std::snprintf(g_error.message, sizeof g_error.message, "%s",
                error->message ? error->message : "unknown error");
  const size_t length = std::strlen(g_error.message);
  if (length > 0 && g_error.message[length - 1] == '\n')
    g_error.message[length - 1] = '\0';
}

int fail(const char *file, const char *what) {
  std::fprintf(stderr, "parse_baseline: %s: %s\n", file, what);
  return 1;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: parse_baseline FILE.xml\n");
    return 2;
  }
  const char *file = argv[1];
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return fail(file, std::strerror(errno));

  xmlInitParser();
  xmlSAXHandler handler;
  std::memset(&handler, 0, sizeof handler);
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = onStartElement;
  handler.endElementNs = onEndElement;
  handler.characters = onCharacters;
  handler.cdataBlock = onCharacters;
  handler.ignorableWhitespace = onCharacters;
  handler.serror = onError;
  xmlParserCtxtPtr context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
  if (!context)
    return fail(file, "cannot create the XML parser");
  xmlCtxtUseOptions(context, XML_PARSE_NONET);

  std::unique_ptr<char[]> buffer(new char[kChunkSize]);
  int status = 0;
  for (;;) {
    const ssize_t count = ::read(fd, buffer.get(), kChunkSize);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0) {
      status = fail(file, std::strerror(errno));
      break;
    }
    xmlParseChunk(context, count > 0 ? buffer.get() : nullptr, static_cast<int>(count),
                  count == 0 ? 1 : 0);
    if (!context->wellFormed || count == 0)
      break;
  }
  if (status == 0 && !context->wellFormed) {
    if (g_error.seen)
      std::fprintf(stderr, "parse_baseline: %s: %s at line %d, column %d\n", file, g_error.message,
                   g_error.line, g_error.column);
    else
      std::fprintf(stderr, "parse_baseline: %s: the document is not well-formed\n", file);
    status = 1;
  }
  if (context->myDoc)
    xmlFreeDoc(context->myDoc);
  xmlFreeParserCtxt(context);
  ::close(fd);
  return status;
}
