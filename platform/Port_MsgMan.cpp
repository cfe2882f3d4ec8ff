/*
 * Builds error messages whose origin fields are fixed at creation, formats each message's text,
 * and flattens it to one line. The message then goes to the installed handler, or to standard
 * error; plain report text is routed to standard output separately.
 */
#include "Port_MsgMan.h"

#include <cstdarg>
#include <cstdio>

Qv_MessageHandler::~Qv_MessageHandler() = default;
Qv_ProgressListener::~Qv_ProgressListener() = default;

Port_MsgManData Port_MsgManData::createObject(const char *application, const char *sourceFile,
                                              int line, const char *revision,
                                              Qv_MessageHandler *handler) {
  Port_MsgManData data;
  data.m_message.type = Port_MsgMan::Error;
  data.m_message.application = application;
  data.m_message.sourceFile = sourceFile;
  data.m_message.line = line;
  data.m_message.revision = revision;
  data.m_handler = handler;
  return data;
}

void Port_MsgManData::issueError(const char *format, ...) const {
  // Works on a copy, so the method stays const and every call starts from the stored origin
  // fields.
  Qv_Message message = m_message;
  va_list args;
  va_start(args, format);
  message.text.FormatV(format, args);
  va_end(args);
  // One message, one line: a line break inside a quoted file name or parser text would split it.
  StringBase oneLine;
  for (size_t i = 0; i < message.text.Length(); ++i) {
    const char c = message.text[i];
    // Each break byte becomes one space, so "a\r\nb" becomes "a  b" with two spaces.
    oneLine += (c == '\n' || c == '\r') ? ' ' : c;
  }
  message.text = oneLine;
  if (m_handler) {
    m_handler->HandleMessage(message);
    return;
  }
  // Flushing standard output first keeps report text already buffered ahead of the error line.
  std::fflush(stdout);
  std::fprintf(stderr, "%s: error: %s\n", message.application.c_str(), message.text.c_str());
  std::fflush(stderr);
}

void Port_MsgDispatcher::printMsg(Port_MsgMan::MsgType type, const StringBase &text) {
  if (type == Port_MsgMan::Text) {
    // No newline is added here, unlike the standard error branch.
    std::fwrite(text.c_str(), 1, text.Length(), stdout);
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}
