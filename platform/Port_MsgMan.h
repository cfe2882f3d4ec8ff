// The message manager: issues the library's error messages to a Qv_MessageHandler, or as one
// line on standard error when the embedding program installed none.
#pragma once

#include "Qv_Messages.h"
#include "StringBase.h"

class Port_MsgManData {
public:
  // A message raised by `application` in `sourceFile` at `line`, to go to `handler` (null for
  // standard error).
  static Port_MsgManData createObject(const char *application, const char *sourceFile, int line,
                                      const char *revision, Qv_MessageHandler *handler = nullptr);

  // Issues a printf-formatted error message.
  void issueError(const char *format, ...) const
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

private:
  Qv_Message m_message;
  Qv_MessageHandler *m_handler = nullptr;
};

struct Port_MsgDispatcher {
  // Plain report text (type Text) is written to standard output byte for byte; any other type
  // goes to standard error as one line.
  static void printMsg(Port_MsgMan::MsgType type, const StringBase &text);
};
