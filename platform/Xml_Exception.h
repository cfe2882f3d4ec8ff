// Failures of the XML layer. Only parsing throws; every other operation answers with an empty
// value.
#pragma once

#include <exception>
#include <string>

#include "Xml_String.h"

// The file could not be opened or read: the code is errno, the message its text.
class Xml_Exception : public std::exception {
public:
  Xml_Exception(int code, std::string message) : m_code(code), m_message(std::move(message)) {}
  int getCode() const { return m_code; }
  Xml_String getMessage() const { return Xml_String(m_message); }
  const char *what() const noexcept override { return m_message.c_str(); }

private:
  int m_code;
  std::string m_message;
};

// The content is not well-formed XML or breaks one of the parser's limits: the code is the
// parser's error number, the message its text with the line and column.
class Xml_ParseException : public Xml_Exception {
public:
  using Xml_Exception::Xml_Exception;
};
