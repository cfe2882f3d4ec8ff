/*
 * Builds one JSON line per sink call in m_line. Call opens the object with the call name, each
 * argument helper adds a key and value, and Emit closes, writes and clears the line.
 */
#include "EventsSink.h"

#include "Escaping.h"
#include "PathFields.h"

EventsSink &EventsSink::Call(const char *name) {
  m_line += "{\"call\":\"";
  m_line += name;
  m_line += '"';
  return *this;
}

// Every key starts with a comma, which works because Call always writes the "call" member first;
// keys and the name are copied unescaped.
void EventsSink::Key(const char *key) {
  m_line += ",\"";
  m_line += key;
  m_line += "\":";
}

EventsSink &EventsSink::Text(const char *key, const StringBase &value) {
  Key(key);
  AppendJsonString(m_line, value);
  return *this;
}

EventsSink &EventsSink::Integer(const char *key, long long value) {
  Key(key);
  m_line += std::to_string(value);
  return *this;
}

EventsSink &EventsSink::Bool(const char *key, bool value) {
  Key(key);
  m_line += value ? "true" : "false";
  return *this;
}

EventsSink &EventsSink::Path(const char *key, const Qv_PathData &path) {
  Key(key);
  AppendJsonPath(m_line, path);
  return *this;
}

void EventsSink::Emit() {
  m_line += "}\n";
  m_out.Write(m_line);
  m_line.clear();
  m_out.CheckWritten();
}
