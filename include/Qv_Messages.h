// Messages the library issues: their types, and the handler through which an embedding program
// receives them instead of the default line on standard error.
#pragma once

#include "Qv_Export.h"
#include "StringBase.h"

struct Port_MsgMan {
  // The message types a sink sees in AddMessageIndex, and the type of each issued message.
  enum MsgType {
    Error = 0,
    Warning = 1, // olWarn messages
    Text = 2,    // plain report text
    Info = 7,    // olInfo messages
  };
};

// One issued message, with where it was raised.
struct Qv_Message {
  Port_MsgMan::MsgType type = Port_MsgMan::Error;
  StringBase application; // "Quorvanelometer"
  StringBase sourceFile;
  int line = 0;
  StringBase revision;
  StringBase text; // the formatted message, one line, no line break
};

// Receives the messages of one Qv_FormatXmlReport (see Qv_FormatXmlReport::SetMessageHandler),
// on the thread that runs Format(), while it runs. The message is valid only during the call.
// Today the library issues only errors, one for a formatting that fails.
class QV_EXPORT Qv_MessageHandler {
public:
  virtual ~Qv_MessageHandler();
  virtual void HandleMessage(const Qv_Message &message) = 0;
};

// Told after each block (64 KiB) of the report file has been read, so a caller can show
// progress; on the thread that runs Format(), between sink calls, so it should return quickly.
// An exception it throws ends the formatting like one from the sink.
class QV_EXPORT Qv_ProgressListener {
public:
  virtual ~Qv_ProgressListener();
  // bytesRead grows to fileSize; fileSize is 0 when the size is not known (the file is not a
  // regular file, a pipe for instance).
  virtual void OnProgress(unsigned long long bytesRead, unsigned long long fileSize) = 0;
};
