#include "RecordingSink.h"

#include "Qv_TransformXml.h"

bool FormatXmlInto(const std::string &xml, Qv_DisplayXml &sink, const Qv_FormatOptions &options,
                   std::vector<Qv_Message> *messages, Xml_NotifyingParser::Threading threading,
                   size_t blockSize) {
  RecordingMessages recorded;
  Qv_TransformXml formatter("inline.xml", &sink, &options);
  formatter.SetMessageHandler(&recorded);
  formatter.setThreading(threading);
  const bool ok = formatter.FormatMemory(xml.data(), xml.size(), "inline.xml", blockSize);
  if (messages)
    *messages = recorded.messages;
  return ok;
}

FormatResult FormatXml(const std::string &xml, const Qv_FormatOptions &options,
                       Xml_NotifyingParser::Threading threading) {
  FormatResult result;
  result.ok = FormatXmlInto(xml, result.sink, options, &result.messages, threading);
  return result;
}
